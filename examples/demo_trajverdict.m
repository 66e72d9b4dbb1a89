function demo_trajverdict (model)
  % Checks a handful of formulas on MODEL ('model32' or 'model105') with its
  % default parameters and initial state, and prints each verdict in words.
  % The trajverdict on the path must be the build of that model.
  here = fileparts (mfilename ('fullpath'));
  p = load (fullfile (here, 'data', [model '_params.txt']));
  x0 = load (fullfile (here, 'data', [model '_x0.txt']));
  [formulas, dt, nsteps] = demo_formulas (model);

  tic;
  v = trajverdict (p, x0, nsteps, formulas(:, 1)', dt);
  seconds = toc;

  words = {'undecided', 'false', 'true'};
  printf ('\n%s: %d states, %d parameters, up to %d steps of %g\n', model, numel (x0), ...
          numel (p), nsteps, dt);
  for i = 1:rows (formulas)
    printf ('  %-9s %s\n            %s\n', words{v(i) + 2}, formulas{i, 1}, formulas{i, 2});
  end
  printf ('  (checked in %.3f s)\n', seconds);
end

function [formulas, dt, nsteps] = demo_formulas (model)
  dt = 1;
  nsteps = 100;
  switch model
    case 'model32'
      formulas = {
        'F{20}[15,0.9,-1]', 'x15 rises above 0.9 within 20 steps'
        '(F{20}[15,0.9,-1])&(G{100}(([15,0.9,-1])~(G{100}[15,0.9,-1])))', '... and once above 0.9 it stays there through step 100'
        '(F{60}[17,0.8,-1])&(G{100}(([17,0.8,-1])~(G{100}[17,0.8,-1])))', 'the slow feedback x17 rises above 0.8 within 60 steps and stays there'
        '(F{20}[8,0.95,-1])&(F{90}[8,0,0.7])', 'the activated kinase x8 peaks above 0.95 by step 20 and falls back below 0.7 by step 90'
        'G{100}[23,0,0.5]', 'x23 stays below 0.5 for 100 steps'
        'G[13,1,1]', 'the enzyme x13 stays at exactly 1 for the whole run'
      };
    case 'model105'
      formulas = {
        'F{30}[40,0.5,-1]', 'doubly phosphorylated ERK (x40) rises above 0.5 within 30 steps'
        '(F{30}[49,0.1,-1])&(G{100}(([49,0.1,-1])~(G{100}[49,0.1,-1])))', 'nuclear ERK (x49) rises above 0.1 within 30 steps and stays there'
        '(F{40}[58,0.4,-1])&(G{100}(([58,0.4,-1])~(G{100}[58,0.4,-1])))', 'cytosolic calcium (x58) rises above 0.4 within 40 steps and stays there'
        'G{100}[105,60,-1]', 'stored calcium (x105) stays at or above 60 for 100 steps'
      };
    otherwise
      error ('demo_trajverdict: no demo formulas for %s', model);
  end
end
