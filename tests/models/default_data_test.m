% The default data of both models load in Octave as columns of the right size,
% and hold finite, non-negative numbers.
data = fullfile(fileparts(mfilename('fullpath')), '..', '..', 'examples', 'data');
sizes = {'model32_params', 48; 'model32_x0', 32; 'model105_params', 197; 'model105_x0', 105};
for k = 1:rows(sizes)
  v = load(fullfile(data, [sizes{k, 1} '.txt']));
  assert(isequal(size(v), [sizes{k, 2}, 1]), '%s: %d x %d', sizes{k, 1}, rows(v), columns(v));
  assert(all(isfinite(v) & v >= 0), '%s: a value is not finite or negative', sizes{k, 1});
end
% No rate constant is 0: binding constants divide, and every term should act.
assert(all(load(fullfile(data, 'model105_params.txt')) > 0));
assert(all(load(fullfile(data, 'model32_params.txt')) > 0));
