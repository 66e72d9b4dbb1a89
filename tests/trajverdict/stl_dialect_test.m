% The signal temporal logic dialect through trajverdict and trajverdict_batch:
% states by name or index, robustness in the details exactly as the
% trajectory gives it, the batch's sets as single calls, and no robustness
% field for the other dialects.
[p, x0] = trajverdict_defaults ();
info = trajverdict ('info');
name = info.state_names{15};
f = {sprintf('always[0,1](%s >= 0.1)', name), 'eventually[0,3](x[15] > 0.9)', ...
     'always[0,1](x[15] >= 0.1)'};
[v, d] = trajverdict (p, x0, 10, f, 0.5, 'logic', 'stl');
assert (isfield (d, 'robustness') && isequal (size (d.robustness), [1 3]));
assert (v(1) == v(3) && d.robustness(1) == d.robustness(3), 'a name reads its index');
% With dt 0.5, [0,1] is samples 0 to 2, the states at times 0, 0.5 and 1:
% columns 1, 3 and 4 of the trajectory (column 2 is x0 again, as step 2 of
% the specified numbering reads it). The run goes on to time 3 for the
% second formula; the trajectory holds each step's start, so up to 2.5.
assert (isequal (d.times(end), 2.5));
x15 = d.trajectory(15, [1 3 4]);
assert (d.robustness(1) == min (x15 - 0.1), 'always is the minimum over its window');
assert (v(1) == all (x15 >= 0.1));
assert (d.robustness(2) >= max (d.trajectory(15, [1 3:end]) - 0.9), 'eventually is at least each sample''s');

% The batch: each set as its single call, robustness too.
P = [p, p * 1.5];
[V, D] = trajverdict_batch (P, x0, 10, f, 0.5, 'logic', 'stl');
for j = 1:2
  [vj, dj] = trajverdict (P(:, j), x0, 10, f, 0.5, 'logic', 'stl');
  assert (isequal (V(:, j)', vj) && isequal (D(j).robustness, dj.robustness), 'set %d', j);
end

% Verdicts do not depend on asking for the robustness, and the other
% specified dialect has none.
assert (isequal (trajverdict (p, x0, 10, f, 0.5, 'logic', 'stl'), v));
[~, ds] = trajverdict (p, x0, 10, {'G{3}[15,0.1,-1]'}, 0.5);
assert (~isfield (ds, 'robustness'));
% The sound dialect has one too, over its steps: G{3} reads steps 1 to 3,
% the first three columns of the trajectory.
[vs, ds] = trajverdict (p, x0, 10, {'G{3}[15,0.1,inf]'}, 0.5, 'logic', 'sound');
assert (ds.robustness == min (ds.trajectory(15, 1:3) - 0.1));
assert (vs == trajverdict (p, x0, 10, {'G{3}[15,0.1,inf]'}, 0.5, 'logic', 'sound'));

% An interval that is not a multiple of the step length is refused.
try
  trajverdict (p, x0, 10, {'always[0,0.7](x[1] > 0)'}, 0.5, 'logic', 'stl');
  error ('accepted');
catch err
  assert (strcmp (err.identifier, 'trajverdict:badFormula'), err.message);
end
