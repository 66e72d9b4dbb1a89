function sbml_samples_test (build)
  % The SBML sample models imported by the build (plug-ins trajverdict_<model>
  % in BUILD/tests/octave/models, data in BUILD/models/<model>/) against their
  % equations written out here from the XML files and integrated with lsode
  % at tight tolerances. For each model: the state names and default data
  % are the XML's, and trajverdict's own stepping follows the reference:
  % I{k}[i,lo,hi] holds at every step k for every state i, with [lo, hi]
  % the reference value +- tol times the state's largest size along the
  % reference. The smallest tol (on a grid of half decades) at which all
  % hold is printed as the model's agreement figure; it must be 1e-4 or
  % better, 1e-2 for the enzyme kinetics samples: their states are near
  % 1e-6 M, where the driver's fixed absolute tolerance of 1e-10 dominates
  % (the stepwise run is off by up to about 1e-9 M).
  % A state named in a formula gives the verdict its index gives.
  %
  % Left out: the sample "membrane", whose reaction runs on a time scale of
  % 1e-14 s, below the driver's smallest step.
  lsode_options ('relative tolerance', 1e-12);
  lsode_options ('integration method', 'stiff');
  for c = sample_cases ()
    model = ['sbml_' c.name];
    plugin = ['trajverdict_' model];
    info = feval (plugin, 'info');
    assert (isequal (info.state_names, c.states), '%s: states %s', model, strjoin (info.state_names, ' '));
    data = fullfile (build, 'models', model, model);
    assert_close (load ([data '_params.txt']), c.p(:), [model ' default parameters']);
    assert_close (load ([data '_x0.txt']), c.x0(:), [model ' initial state']);

    lsode_options ('absolute tolerance', 1e-14 * max ([abs(c.x0(:)); 1]));
    times = (0:c.steps - 1) * c.dt;
    reference = lsode (@(x, t) c.rhs (x), c.x0(:), times);   % one row per time
    scale = max (abs (reference), [], 1);
    figure_found = NaN;
    for tol = 10 .^ (-1:-0.5:-12)
      [by_index, by_name] = band_formulas (reference, scale, tol, info.state_names);
      v = feval (plugin, c.p, c.x0, c.steps + 1, by_index, c.dt);
      assert (isequal (feval (plugin, c.p, c.x0, c.steps + 1, by_name, c.dt), v), ...
              '%s: names and indexes disagree at tol %g', model, tol);
      if (all (v == 1))
        figure_found = tol;
      else
        break;
      end
    end
    printf ('%-28s %d states, %d steps of %g: agrees within %.2g\n', model, numel (c.x0), c.steps, c.dt, figure_found);
    assert (figure_found <= c.allowed * (1 + 1e-12), '%s agrees only within %g', model, figure_found);
  end
end

function assert_close (actual, expected, what)
  assert (isequal (size (actual), size (expected)), '%s: %d values, expected %d', what, numel (actual), numel (expected));
  assert (all (abs (actual - expected) <= 1e-15 * abs (expected)), '%s differ', what);
end

% I{k}[i,lo,hi] for every state i and step k: step 1 reads x0, and step
% k > 1 the state at time (k - 2) dt, the start of simulated step k - 1.
function [by_index, by_name] = band_formulas (reference, scale, tol, names)
  by_index = {};
  by_name = {};
  for k = 1:rows (reference)
    for i = 1:columns (reference)
      r = reference(k, i);
      half = tol * scale(i);
      band = sprintf (',%.17g,%.17g]', r - half, r + half);
      step = k + (k > 1);
      by_index{end + 1} = sprintf ('I{%d}[%d%s', step, i, band);
      by_name{end + 1} = sprintf ('I{%d}[%s%s', step, names{i}, band);
    end
  end
end

% The sample models, written out from the XML files. States are species
% values (concentrations unless a species has only substance units);
% parameters are compartment sizes, global parameters, then each reaction's
% local parameters, in document order.
function cases = sample_cases ()
  cases = struct ('name', {}, 'states', {}, 'p', {}, 'x0', {}, 'rhs', {}, 'dt', {}, 'steps', {});

  % X0 -> T -> X1, the second step driven by S2 = Keq T / (1 + Keq).
  cell = 1; Keq = 2.5; k1 = 0.1; k2 = 0.15;
  cases(end + 1) = struct ('name', 'assignmentrules', 'states', {{'X0', 'X1', 'T'}}, ...
    'p', [cell Keq k1 k2], 'x0', [1 0 0], 'dt', 1, 'steps', 30, ...
    'rhs', @(x) [-k1 * x(1) * cell; k2 * (Keq * x(3) / (1 + Keq)) * cell; ...
                 k1 * x(1) * cell - k2 * (Keq * x(3) / (1 + Keq)) * cell] / cell);

  % S1 rises at rate k2 by its rate rule; S2 is a boundary species, S3 a modifier.
  c1 = 1; k1 = 0.5; k2 = 0.1;
  cases(end + 1) = struct ('name', 'boundarycondition', 'states', {{'S1', 'S2', 'S3', 'S4'}}, ...
    'p', [c1 k1 k2], 'x0', [0 1 3 0], 'dt', 0.5, 'steps', 30, ...
    'rhs', @(x) [k2; 0; 0; k1 * x(1) * x(2) * x(3) * c1 / c1]);

  % Enzyme kinetics with conversion factors: 1000 for the model, 180 for P.
  comp = 1e-14; mm = 1000; gram = 180; kon = 1; koff = 2e-4; kcat = 1e-4;
  veq = @(x) comp * (kon * x(4) * x(3) - koff * x(1));
  vcat = @(x) comp * kcat * x(1);
  cases(end + 1) = struct ('name', 'conversionfactor1', 'states', {{'ES', 'P', 'S', 'E'}}, ...
    'p', [comp mm gram kon koff kcat], 'x0', [0 0 1e-17 5e-18] / comp, 'dt', 20, 'steps', 30, ...
    'rhs', @(x) [mm * (veq (x) - vcat (x)); gram * vcat(x); -mm * veq(x); mm * (vcat (x) - veq (x))] / comp);

  c_e = 1e-3; c_s = 1e-3; c_es = 1e-3; kon = 1e6; koff = 0.2; kcat = 0.1;
  veq2 = @(x) comp * (kon * x(4) * c_e * x(3) * c_s - koff * x(1) * c_es);
  vcat2 = @(x) comp * kcat * x(1) * c_es;
  cases(end + 1) = struct ('name', 'conversionfactor2', 'states', {{'ES', 'P', 'S', 'E'}}, ...
    'p', [comp mm gram c_e c_s c_es kon koff kcat], 'x0', [0 0 1e-17 5e-18] / comp, 'dt', 20, 'steps', 30, ...
    'rhs', @(x) [mm * (veq2 (x) - vcat2 (x)); gram * vcat2(x); -mm * veq2(x); mm * (vcat2 (x) - veq2 (x))] / comp);

  % 2 P <-> P2 in molecule counts (only substance units).
  Cell = 1e-15; c1 = 0.00166; c2 = 0.2;
  v1 = @(x) c1 * x(1) * (x(1) - 1) / 2;
  cases(end + 1) = struct ('name', 'dimerization', 'states', {{'P', 'P2'}}, ...
    'p', [Cell c1 c2], 'x0', [301 0], 'dt', 0.5, 'steps', 30, ...
    'rhs', @(x) [-2 * v1(x) + 2 * c2 * x(1); v1(x) - c2 * x(1)]);

  % E + S <-> ES -> E + P in a 1e-14 l compartment (two files, one model).
  comp = 1e-14; kon = 1e6; koff = 0.2; kcat = 0.1;
  veq = @(x) comp * (kon * x(1) * x(2) - koff * x(4));
  vcat = @(x) comp * kcat * x(4);
  enzyme = @(x) [vcat(x) - veq(x); -veq(x); vcat(x); veq(x) - vcat(x)] / comp;
  for name = {'enzymekineticext', 'enzymekinetics'}
    cases(end + 1) = struct ('name', name{1}, 'states', {{'E', 'S', 'P', 'ES'}}, ...
      'p', [comp kon koff kcat], 'x0', [5e-21 1e-20 0 0] / comp, 'dt', 2, 'steps', 30, 'rhs', enzyme);
  end

  % S1 -> S2 at f(S1) compartmentOne / t, f(x) = 2 x, t a parameter.
  c1 = 1; t = 1;
  cases(end + 1) = struct ('name', 'functiondef', 'states', {{'S1', 'S2'}}, ...
    'p', [c1 t], 'x0', [1 0], 'dt', 0.1, 'steps', 30, ...
    'rhs', @(x) [-2 * x(1) * c1 / t; 2 * x(1) * c1 / t] / c1);

  % Production in the nucleus, transport to the cytoplasm, autocatalysis there.
  cytoplasm = 5; nucleus = 1; k1 = 2500; k2 = 2500; KT = 25000; k3 = 2500;
  production = @(x) nucleus * k1 * x(1) * x(2);
  transport = @(x) cytoplasm * KT * (x(2) - x(3));
  transformation = @(x) cytoplasm * k2 * x(3) * x(4);
  degradation = @(x) cytoplasm * k3 * x(4);
  cases(end + 1) = struct ('name', 'multicomp', 'states', {{'X', 'Y1n', 'Y1c', 'Y2'}}, ...
    'p', [cytoplasm nucleus k1 k2 KT k3], 'x0', [1 1 0 1 / cytoplasm], 'dt', 2e-5, 'steps', 30, ...
    'rhs', @(x) [0; (production(x) - transport(x)) / nucleus; ...
                 (transport(x) - transformation(x)) / cytoplasm; ...
                 (transformation(x) - degradation(x)) / cytoplasm]);

  % Level 2: x0 -> s1 -> s2 -> x1, each at a Michaelis-Menten rate of
  % the species it produces or (for the last) of x1.
  cell = 1; vm = 2; km = 2;
  mm2 = @(s) vm * s / (km + s) * cell;
  cases(end + 1) = struct ('name', 'units', 'states', {{'x0', 'x1', 's1', 's2'}}, ...
    'p', [cell vm km], 'x0', [1 1 1 1], 'dt', 0.02, 'steps', 30, ...
    'rhs', @(x) [-mm2(x(3)); mm2(x(2)); mm2(x(3)) - mm2(x(4)); mm2(x(4)) - mm2(x(2))] / cell);

  % Ours (constructs.xml): amounts beside concentrations, a constant species,
  % an initial assignment, piecewise, a clock by rate rule, a Hill function,
  % and the factor g of reaction r3 (root, log base 10, abs, sin, cosh, logic).
  cell = 2; nuc = 0.5; k1 = 0.3; k2 = 0.8; K = 0.5; n = 2; kdeg = 2 * k1; D = 0.7; kc = 0.4;
  r1 = @(x) cell * k1 * x(1)^n / (K^n + x(1)^n) * ifelse_w (x(1));
  r2 = @(x) kdeg * x(2) * exp (-x(4) / 10) * D;
  r3 = @(x) nuc * kc * x(3) * (1 + log (1 + x(3))) * (1 + 0.1 * factor_g (x));
  cases(end + 1) = struct ('name', 'constructs', 'states', {{'A', 'B', 'C', 'phase'}}, ...
    'p', [cell nuc k1 k2 K n kdeg D kc], 'x0', [4 / cell, 1.5 * cell, 0, 0], 'dt', 0.5, 'steps', 30, ...
    'rhs', @(x) [-r1(x) / cell; 2 * r1(x) - r2(x); (r2(x) - r3(x)) / nuc; k2]);

  [cases.allowed] = deal (1e-4);
  for k = find (strncmp ({cases.name}, 'enzymekinetic', 13))
    cases(k).allowed = 1e-2;
  end
end

function w = ifelse_w (A)
  if (A > 1)
    w = 1;
  else
    w = 0.25;
  end
end

function g = factor_g (x)
  A = x(1); B = x(2); C = x(3);
  if ((A > 0.5 && ! (B < 0)) || C > 100)
    g = nthroot (A + 1, 3) * log10 (B + 1);
  else
    g = abs (sin (A)) + cosh (0.1 * C);
  end
end
