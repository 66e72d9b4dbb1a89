function no_params_test (defaults_dir)
  % A model without parameters: trajverdict_defaults gives a 0 x 1 parameter
  % column, and the plug-in runs with it. rising = t and falling = 2 - t^2/2,
  % so falling passes 0 at t = 2 while rising passes 1.9 before it.
  addpath (defaults_dir);
  [p, x0] = trajverdict_defaults ();
  assert (isequal (size (p), [0 1]), 'parameters: %d x %d', rows (p), columns (p));
  assert (isequal (x0, [0; 2]));
  % Step k reads the state at (k - 2) * 0.1: t = 1.9 at step 21, t = 2.1 at 23.
  v = trajverdict_sbml_no_params (p, x0, 30, {'F{21}[rising,1.9,-1]', 'G{21}[falling,0,-1]', ...
                                               'F{23}[falling,-1,-0.01]'}, 0.1);
  assert (isequal (v(:)', [1 1 1]), 'verdicts %s', mat2str (v));
  v = trajverdict_sbml_no_params (zeros (0, 1), x0, 30, {'G{22}[falling,0,-1]'}, 0.1);
  assert (v == 0, 'falling stays positive past t = 2');
end
