% trajverdict_batch in Octave (32-state build): every column is the single
% call's answer for every thread count, refused sets stay alone, trouble is
% summed up once, and the options and details read as documented.
here = fileparts (mfilename ('fullpath'));
data = fullfile (here, '..', '..', 'examples', 'data');
p = load (fullfile (data, 'model32_params.txt'));
x0 = load (fullfile (data, 'model32_x0.txt'));
formulas = {'F{20}[15,0.9,-1]', 'G{30}[1,0,0.9]', 'I{10}[2,0.1,0.5]', '([3,0,0.5])U([4,0.3,-1])'};
m = 24;
rand ('seed', 3);
P = p(:) .* (0.5 + rand (numel (p), m));
P(:, 5) = -P(:, 5);   % every solve of set 5 fails
P(7, 9) = Inf;        % set 9 is refused
X0 = repmat (x0(:), 1, m) .* (0.9 + 0.2 * rand (numel (x0), m));

warning ('off', 'trajverdict:solverFailure');
single = -ones (numel (formulas), m);
steps = zeros (numel (formulas), m);
for j = [1:8, 10:m]
  [single(:, j), d] = trajverdict (P(:, j), X0(:, j), 40, formulas, 1, 'quiet', true);
  steps(:, j) = d.decisionSteps;
end
for threads = [1 2 4 0]
  [V, D] = trajverdict_batch (P, X0, 40, formulas, 1, struct ('threads', threads));
  assert (isequal (V, single), 'threads = %d', threads);
  assert (isequal (reshape ([D.decisionSteps], numel (formulas), m), steps));
end
assert (size (D), [1 m]);
assert (D(9).status.refused && strcmp (D(9).status.refusal, 'params(7) is Inf'));
assert (D(5).status.failedSteps > 0 && ! D(5).status.refused);
assert (! isfield (D, 'trajectory'));

% One shared X0 is the same as repeating it.
assert (isequal (trajverdict_batch (P, x0(:), 40, formulas, 1), ...
                 trajverdict_batch (P, repmat (x0(:), 1, m), 40, formulas, 1)));

% The summary warnings, once each.
lastwarn ('');
warning ('off', 'trajverdict_batch:refusedSets');
[msg, id] = lastwarn ();
assert (strcmp (id, 'trajverdict_batch:solverFailure'), id);
assert (strncmp (msg, 'trajverdict_batch: 1 of 24 sets had failed solver steps (first: set 5, step 1, t = 0: ', 83), msg);
warning ('on', 'trajverdict_batch:refusedSets');

% Trajectories on request, in the single call's shape and lag.
[~, D] = trajverdict_batch (P(:, 1:2), x0(:), 40, {'I{4}[1,0,-1]'}, 0.5, 'trajectory', true, 'threads', 2);
[~, d] = trajverdict (P(:, 2), x0, 40, {'I{4}[1,0,-1]'}, 0.5);
assert (isequal (D(2).trajectory, d.trajectory) && isequal (D(2).times, [0 0 0.5 1]));
assert (isequal (d.times, [0 0 0.5 1]) && isequal (d.trajectory(:, 1), x0(:)) && isequal (d.trajectory(:, 2), x0(:)));

% Progress lines go to the console, never the "TF" lines.
out = evalc ('trajverdict_batch (P, x0(:), 40, formulas, 1, ''progress'', true);');
assert (! isempty (strfind (out, 'trajverdict_batch: 24 sets done in')), out);
assert (isempty (strfind (out, 'TF ')), out);

% Refusals name the function, the argument and the option.
cases = {
  {P(1:10, :), x0(:), 3, formulas, 1},                 'trajverdict_batch:badParams', 'P must have at least 48 rows'
  {P, X0(:, 1:3), 3, formulas, 1},                     'trajverdict_batch:badState', 'X0 must have 1 column or one per set (24), got 3'
  {P, x0(:), 3, formulas, 1, 'threads', -2},           'trajverdict_batch:badOption', 'option ''threads'' must be a whole number'
  {P, x0(:), 3, formulas, 1, 'colour', 'red'},         'trajverdict_batch:badOption', 'unknown option ''colour'''
  {P, x0(:), 3, {'F{0}[1,0,1]'}, 1},                   'trajverdict_batch:badFormula', 'formula 1 ''F{0}[1,0,1]'' is refused'
  {P(:, 1:8), x0(:), 2147483645, formulas, 1, 'trajectory', true}, 'trajverdict_batch:tooLarge', 'the trajectories of 8 sets over up to 2147483647 steps may need'
};
for i = 1:rows (cases)
  try
    trajverdict_batch (cases{i, 1}{:});
    error ('case %d was not refused', i);
  catch err
    assert (strcmp (err.identifier, cases{i, 2}), 'case %d: %s', i, err.identifier);
    expected = ['trajverdict_batch: ' cases{i, 3}];
    assert (strncmp (err.message, expected, numel (expected)), 'case %d: %s', i, err.message);
  end
end
text = evalc ('help trajverdict_batch');
assert (! isempty (strfind (text, '48 x m')), text);
disp ('trajverdict_batch (32 states): all checks passed');
