% States that become NaN on the plug-ins (decay3 at the edge of overflow:
% 1e308 * 1e308 is Inf, and the solver's state NaN from step 3): the
% specified dialect answers as its comparisons do, the sound and stl
% dialects leave the verdict that rests on the NaN undecided, and one
% warning names the formula and the step.
P = 1e308 * [1; 1];
X0 = 1e308 * [1; 1; 1];
warning ('off', 'trajverdict:solverFailure');
warning ('off', 'trajverdict_batch:solverFailure');
cases = {
  % dialect      formulas                                    verdicts  first NaN steps
  'specified',   {'G{4}[3,0,-1]', '[1,0,-1]'},               [0 1],    [3 0]
  'sound',       {'G{4}[3,0,-1]', '[1,0,-1]'},               [-1 1],   [3 0]
  'stl',         {'always[0,3](x[3] >= 0)', 'x[1] >= 0'},    [-1 1],   [2 0]
};
for i = 1:rows (cases)
  lastwarn ('');
  [v, d] = trajverdict (P, X0, 4, cases{i, 2}, 1, 'quiet', true, 'logic', cases{i, 1});
  [message, id] = lastwarn ();
  assert (isequal (v, cases{i, 3}), '%s: verdicts %s', cases{i, 1}, mat2str (v));
  assert (isequal (d.firstNanSteps, cases{i, 4}), '%s: first NaN steps %s', cases{i, 1}, mat2str (d.firstNanSteps));
  assert (strcmp (id, 'trajverdict:nanState'), '%s: warning %s', cases{i, 1}, id);
  expected = sprintf ('trajverdict: formula 1 (from step %d) read NaN states', cases{i, 4}(1));
  assert (strncmp (message, expected, numel (expected)), '%s: %s', cases{i, 1}, message);
end
% A batch sums it up in one warning.
lastwarn ('');
[V, D] = trajverdict_batch ([P P], X0, 4, cases{2, 2}, 1, 'logic', 'sound');
[message, id] = lastwarn ();
assert (isequal (V, [-1 -1; 1 1]), mat2str (V));
assert (isequal (D(2).firstNanSteps, [3 0]));
assert (strcmp (id, 'trajverdict_batch:nanState'), id);
expected = 'trajverdict_batch: 2 of 2 sets read NaN states (first: set 1, formula 1 (from step 3)';
assert (strncmp (message, expected, numel (expected)), message);
