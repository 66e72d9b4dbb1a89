function demo_search (model_folder, output_folder)
  % The main job on the 32-state model: with the reference parameters the
  % kinase x15 stays high for too long and x23 fills up too early. A short
  % parameter search changes a few rates, as little as it can, so that x15
  % peaks and falls back in time and x23 is still below 0.8 at step 50,
  % while x8 and x17 keep their behaviour. Prints the verdicts before and
  % after, the changes made, and where the pictures are.
  %
  %   demo_search ('build/octave/model32', 'build/demo')
  here = fileparts (mfilename ('fullpath'));
  p = load (fullfile (here, 'data', 'model32_params.txt'));
  x0 = load (fullfile (here, 'data', 'model32_x0.txt'));
  formulas = {
    '(F{20}[15,0.9,-1])&(I{60}[15,0,0.5])', 'x15 peaks above 0.9 by step 20 and is back below 0.5 at step 60'
    'F{20}[8,0.95,-1]',                     'the kinase x8 still rises above 0.95 by step 20'
    '(F{60}[17,0.8,-1])&(I{100}[17,0.8,-1])', 'the feedback x17 rises above 0.8 by step 60 and is above it at step 100'
    'I{50}[23,0,0.8]',                      'x23 is still below 0.8 at step 50'
  };
  problem = struct ('model', model_folder, 'formulas', {formulas(:, 1)'}, ...
                    'nsteps', 100, 'dt', 1, 'x0', x0, 'params', p, ...
                    'free', [5 9 15 17 29 31 33 35 43 45 47]);
  % Each free rate may change by up to a factor of 10 either way.
  problem.lower = p(problem.free) / 10;
  problem.upper = p(problem.free) * 10;
  options = struct ('mu', 6, 'lambda', 40, 'stallGenerations', 10, 'maxGenerations', 60, ...
                    'maxSeconds', 45);

  words = {'undecided', 'false', 'true'};
  before = reference_verdicts (problem);
  fprintf ('\nparamsearch demo on model32, with the reference parameters:\n');
  for i = 1:size (formulas, 1)
    fprintf ('  %-10s %s\n', words{before(i) + 2}, formulas{i, 2});
  end
  fprintf ('searching %d of the %d rates, each within a factor of 10 of its reference value:\n', ...
           numel (problem.free), numel (p));
  rand ('state', 1);
  result = paramsearch (problem, options);

  fprintf ('\n  %-10s %-10s formula\n', 'reference', 'found');
  for i = 1:size (formulas, 1)
    fprintf ('  %-10s %-10s %s\n  %21s %s\n', words{before(i) + 2}, ...
             words{result.verdicts(i) + 2}, formulas{i, 1}, '', formulas{i, 2});
  end
  fprintf ('\n  stopped (%s) after %d generations, %d simulations, %.1f s\n', ...
           result.stopReason, result.generations, result.evaluations, result.seconds);
  if result.feasible
    fprintf ('  first set meeting every formula: generation %d, after %.1f s\n', ...
             result.firstFeasibleGeneration, result.firstFeasibleSeconds);
  end
  fprintf ('  rates changed (found / reference):');
  fprintf (' p%d x%.2f', [problem.free; result.params(problem.free)' ./ p(problem.free)']);
  fprintf ('\n');

  if exist (output_folder, 'dir') ~= 7
    mkdir (output_folder);
  end
  convergence = fullfile (output_folder, 'search_convergence.png');
  trajectory = fullfile (output_folder, 'search_trajectory.png');
  paramsearch_plot_convergence (result, convergence);
  paramsearch_plot_trajectory (result, trajectory);
  fprintf ('  pictures: %s\n            %s\n', convergence, trajectory);
end

function v = reference_verdicts (problem)
  addpath (problem.model);
  back = onCleanup (@() rmpath (problem.model));
  clear trajverdict;
  v = trajverdict (problem.params, problem.x0, problem.nsteps, problem.formulas, problem.dt, ...
                   struct ('quiet', true));
end
