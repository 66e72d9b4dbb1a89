function observables_test ()
  % The observables of an imported model (tests/sbml/constructs.xml) beside
  % its trajectory: named in the model's order, and at every column equal
  % to the model's math, written out here from the XML file, at that
  % column's state and the parameters the run used: kdeg is derived from k1
  % (2 k1) although the call gives another value. The batch gives the same
  % numbers for the same set.
  plugin = 'trajverdict_sbml_constructs';
  names = {'cell', 'nuc', 'D', 'k1', 'k2', 'K', 'n', 'kdeg', 'w', 'g', 'r1', 'r2', 'r3'};
  info = feval (plugin, 'info');
  assert (isequal (info.observable_names, names), 'observables %s', strjoin (info.observable_names, ' '));

  % cell nuc k1 k2 K n kdeg D r3.kc; A as a concentration (4 / 2), B as an amount (1.5 * 2).
  p = [2; 0.5; 0.3; 0.8; 0.5; 2; 99; 0.7; 0.4];
  x0 = [2; 3; 0; 0];
  warning ('off', 'trajverdict:derivedParams', 'local');
  formulas = {'G{40}[A,0,-1]'};
  [~, d] = feval (plugin, p, x0, 40, formulas, 0.25);
  assert (isequal (d.observableNames, names));
  columns = numel (d.times);
  assert (columns > 30, 'only %d columns', columns);
  assert (isequal (size (d.observables), [numel(names), columns]), 'observables %s', mat2str (size (d.observables)));

  used = p;
  used(7) = 2 * p(3);
  for s = 1:columns
    expected = constructs_observables (d.trajectory(:, s), used);
    actual = d.observables(:, s);
    bad = find (abs (actual - expected) > 1e-13 * max (abs (expected), 1));
    if (!isempty (bad))
      error ('column %d: %s is %.17g, expected %.17g', s, names{bad(1)}, actual(bad(1)), expected(bad(1)));
    end
  end
  % The reactions run: the rates change along the trajectory.
  assert (d.observables(11, end) != d.observables(11, 1) && d.observables(13, end) != d.observables(13, 1));

  batch = strrep (plugin, 'trajverdict_', 'trajverdict_batch_');
  [~, D] = feval (batch, [p, p], x0, 40, formulas, 0.25, 'trajectory', true, 'quiet', true);
  assert (isequal (D(2).observables, d.observables) && isequal (D(2).observableNames, names));
  % Predicates of the stl dialect name observables, computed with the
  % parameters the run uses (kdeg derived as 2 k1), at each sample's state;
  % the last formula makes the run, and so the trajectory, reach past time 2.
  formulas = {'k1 >= 0.25', 'kdeg < 1', 'always[0,2](r1 >= 0)', 'always[0,3](r1 > -1)'};
  [v, e] = feval (plugin, p, x0, 20, formulas, 0.25, 'logic', 'stl');
  assert (isequal (v, [1 1 1 1]), 'verdicts %s', mat2str (v));
  assert (e.robustness(1) == 0.3 - 0.25 && e.robustness(2) == 1 - 2 * 0.3, 'robustness %s', mat2str (e.robustness, 17));
  read = e.times <= 2;
  assert (e.robustness(3) == min (e.observables(11, read)), 'always r1: %.17g against %.17g', ...
          e.robustness(3), min (e.observables(11, read)));
end

% cell, nuc, D, k1, k2, K, n, kdeg, w, g and the three rates, from the state
% (A, B, C, phase) and the parameters.
function o = constructs_observables (x, p)
  [A, B, C, phase] = deal (x(1), x(2), x(3), x(4));
  [cell, nuc, k1, k2, K, n, kdeg, D, kc] = deal (p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9));
  w = 0.25 + 0.75 * (A > 1);
  if ((A > 0.5 && !(B < 0)) || C > 100)
    g = (A + 1) ^ (1 / 3) * (log (B + 1) / log (10));
  else
    g = abs (sin (A)) + cosh (0.1 * C);
  end
  r1 = cell * k1 * (A ^ n / (K ^ n + A ^ n)) * w;
  r2 = kdeg * B * exp (-phase / 10) * D;
  r3 = nuc * kc * C * (1 + log (1 + C)) * (1 + 0.1 * g);
  o = [cell; nuc; D; k1; k2; K; n; kdeg; w; g; r1; r2; r3];

end
