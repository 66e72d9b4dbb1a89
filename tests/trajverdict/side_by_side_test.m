% Several models in one session: every model's build stands in one folder
% as trajverdict_<model>, and each call runs its own model.
models = {'model32', 'model105', 'decay3'};
for k = 1:numel (models)
  plugin = ['trajverdict_' models{k}];
  info = feval (plugin, 'info');
  assert (strcmp (info.name, models{k}), info.name);
  % x0 must have exactly the model's size: each plug-in takes its own.
  p = ones (1, info.param_count);
  x0 = ones (1, info.state_count);
  assert (isequal (feval (plugin, p, x0, 2, {'[1,0.5,1.5]'}, 0.1), 1));
  text = evalc (['help ' plugin]);
  assert (! isempty (strfind (text, [plugin ' (PARAMS, X0, NSTEPS, FORMULAS, DT)'])), text);
end
% Interleaved calls do not disturb each other.
a = trajverdict_model32 (ones (1, 48), ones (1, 32), 3, {'G{3}[x13,1,1]'}, 0.1);
b = trajverdict_model105 (ones (1, 197), ones (1, 105), 3, {'G{3}[ERK_PP,0,-1]'}, 0.1);
c = trajverdict_model32 (ones (1, 48), ones (1, 32), 3, {'G{3}[x13,1,1]'}, 0.1);
assert (isequal ([a b c], [1 1 1]));
try
  trajverdict_model105 (ones (1, 197), ones (1, 32), 3, {'[1,0,1]'}, 0.1);
  error ('a 32-value x0 was accepted by the 105-state model');
catch err
  assert (! isempty (strfind (err.message, 'exactly 105 values')), err.message);
end
printf ('side by side: all checks passed\n');
