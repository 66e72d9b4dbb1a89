function demo_trajverdict (model)
  % Checks a handful of formulas on MODEL ('model32' or 'model105') with its
  % default parameters and initial state, and prints each verdict in words;
  % the last formulas are read by the sound dialect (see help trajverdict).
  % The trajverdict on the path must be the build of that model.
  here = fileparts (mfilename ('fullpath'));
  p = load (fullfile (here, 'data', [model '_params.txt']));
  x0 = load (fullfile (here, 'data', [model '_x0.txt']));
  [formulas, dt, nsteps] = demo_formulas (model);

  % Column 3 names the dialect that reads each formula; one call per dialect.
  tic;
  v = zeros (1, rows (formulas));
  specified = strcmp (formulas(:, 3), 'specified');
  v(specified) = trajverdict (p, x0, nsteps, formulas(specified, 1)', dt);
  if (any (! specified))
    v(! specified) = trajverdict (p, x0, nsteps, formulas(! specified, 1)', dt, 'logic', 'sound');
  end
  seconds = toc;

  words = {'undecided', 'false', 'true'};
  printf ('\n%s: %d states, %d parameters, up to %d steps of %g\n', model, numel (x0), ...
          numel (p), nsteps, dt);
  for i = 1:rows (formulas)
    printf ('  %-9s %-9s %s\n                      %s\n', words{v(i) + 2}, formulas{i, 3}, formulas{i, 1}, ...
            formulas{i, 2});
  end
  printf ('  (checked in %.3f s)\n', seconds);
end

function [formulas, dt, nsteps] = demo_formulas (model)
  dt = 1;
  nsteps = 100;
  switch model
    case 'model32'
      formulas = {
        'F{20}[15,0.9,-1]', 'x15 reaches 0.9 by step 20', 'specified'
        '(F{20}[15,0.9,-1])&(G{100}(([15,0.9,-1])~(G{100}[15,0.9,-1])))', '... and once at 0.9 or more, it stays there through step 100', 'specified'
        '(F{60}[17,0.8,-1])&(G{100}(([17,0.8,-1])~(G{100}[17,0.8,-1])))', 'the slow feedback x17 reaches 0.8 by step 60 and, once there, stays at 0.8 or more through step 100', 'specified'
        '(F{20}[8,0.95,-1])&(I{90}[8,0,0.7])', 'the activated kinase x8 reaches 0.95 by step 20, and is at 0.7 or below at step 90', 'specified'
        'G{100}[23,0,0.5]', 'x23 stays at or below 0.5 through step 100', 'specified'
        'G[13,1,1]', 'the enzyme x13 stays at exactly 1 for the whole run', 'specified'
        'F{20}(([8,0.95,-1])&(F{90}[8,0,0.7]))', 'x8 reaches 0.95 by step 20 and, from that step on, falls to 0.7 or below by step 90', 'sound'
        'G{60,100}[8,0,0.8]', 'x8 stays at or below 0.8 at every step from 60 to 100', 'sound'
      };
    case 'model105'
      formulas = {
        'F{30}[40,0.5,-1]', 'doubly phosphorylated ERK (x40) reaches 0.5 by step 30', 'specified'
        '(F{30}[49,0.1,-1])&(G{100}(([49,0.1,-1])~(G{100}[49,0.1,-1])))', 'nuclear ERK (x49) reaches 0.1 by step 30 and, once there, stays at 0.1 or more through step 100', 'specified'
        '(F{40}[58,0.4,-1])&(G{100}(([58,0.4,-1])~(G{100}[58,0.4,-1])))', 'cytosolic calcium (x58) reaches 0.4 by step 40 and, once there, stays at 0.4 or more through step 100', 'specified'
        'G{100}[105,60,-1]', 'stored calcium (x105) stays at or above 60 through step 100', 'specified'
        'G{40,100}[58,0.4,-1]', 'cytosolic calcium (x58) is at 0.4 or more at every step from 40 to 100', 'sound'
      };
    otherwise
      error ('demo_trajverdict: no demo formulas for %s', model);
  end
end
