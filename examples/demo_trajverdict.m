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
        'F{20}(G{80}[4,0.7,-1])', 'the receptor complex x4 rises above 0.7 within 20 steps and stays there through step 80'
        '(F{20}[8,0.95,-1])&(F{90}[8,0,0.7])', 'the activated kinase x8 peaks above 0.95 by step 20 and falls back below 0.7 by step 90'
        'G{10}[17,0,0.1]', 'the slow feedback x17 stays below 0.1 for the first 10 steps'
        'F{50}[25,0.9,-1]', 'x25 reaches 0.9 within 50 steps'
        'G[13,1,1]', 'the enzyme x13 stays at exactly 1 for the whole run'
      };
    otherwise
      error ('demo_trajverdict: no demo formulas for %s', model);
  end
end
