function initial_values_test (build_dir)
  % trajverdict_defaults (P) of the repressilator with derived rates
  % (tests/sbml/repressilator_derived.xml): the derived parameters and the
  % initial state its initial assignments define follow P, written out here
  % from the XML file (kd_mRNA = ln 2 / tau_mRNA, k_tl = eff kd_mRNA,
  % a0_tr = 60 ps_0, m_lacI = a0_tr / kd_mRNA); the other states keep the
  % shipped values. trajverdict ('initial', P) is refused with a message
  % naming params when P is short or not finite.
  addpath (build_dir);
  [p, x0] = trajverdict_defaults ();
  [same_p, same_x0] = trajverdict_defaults (p);
  assert (isequal (same_x0, x0) && max (abs (same_p - p) ./ abs (p)) < 1e-15, 'the defaults derive to themselves');

  q = p;
  q(2) = 3 * p(2);   % tau_mRNA
  q(7) = 2 * p(7);   % ps_0
  q(9) = 1;          % kd_mRNA, derived: replaced
  [r, y0] = trajverdict_defaults (q);
  kd_mRNA = log (2) / q(2);
  expected = q;
  expected(9) = kd_mRNA;
  expected(10) = log (2) / q(3);
  expected(11) = q(4) * kd_mRNA;
  expected(12) = (q(6) - q(7)) * 60;
  expected(13) = q(7) * 60;
  assert (max (abs (r - expected) ./ abs (expected)) < 1e-14, 'parameters %s', mat2str (r', 6));
  assert (abs (y0(1) - expected(13) / kd_mRNA) < 1e-12 * y0(1), 'm_lacI is %g', y0(1));
  assert (abs (y0(1) - 6 * x0(1)) < 1e-12 * y0(1), 'm_lacI scales with tau_mRNA ps_0');
  assert (isequal (y0(2:end), x0(2:end)), 'the states no initial assignment defines keep their defaults');

  for bad = {p(1:end - 1), [p(1:end - 1); NaN]}
    try
      trajverdict ('initial', bad{1});
      error ('accepted %s', mat2str (bad{1}'));
    catch e
      assert (strcmp (e.identifier, 'trajverdict:badParams') && !isempty (strfind (e.message, 'params')), e.message);
    end
  end
end
