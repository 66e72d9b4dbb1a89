function paramsearch_test (model)
  % paramsearch on the three-state decay chain (build folder MODEL): it
  % repairs a violated behaviour within its budget, repeats itself exactly
  % for any thread count, resumes from a checkpoint as if uninterrupted,
  % refuses bad problems before any simulation, and leaves the path as it was.
  problem = decay_problem (model);
  saved_path = path ();

  %% Repairs what the reference violates, within the budget
  assert (isequal (reference_verdicts (problem), [0 0]));
  options = struct ('mu', 4, 'lambda', 20, 'maxGenerations', 40, 'stallGenerations', 5, ...
                    'quiet', true);
  rand ('state', 11);
  first = paramsearch (problem, options);
  assert (first.penalty == 0 && first.feasible && isequal (first.verdicts, [1 1]));
  assert (first.history.bestPenalty(1) > 0, 'the first generation is already feasible');
  assert (first.firstFeasibleGeneration > 1);
  assert (strcmp (first.stopReason, 'stalled'));
  assert (isequal (reference_verdicts (setfield (problem, 'params', first.params)), [1 1]));
  % The archive holds only feasible sets, the best among them.
  archive = first.feasibleSets;
  assert (size (archive.params, 1) == 2 && size (archive.params, 2) >= 1);
  assert (min (archive.objective) == first.objective);
  assert (isequal (rows (first.history.generation), first.generations));
  assert (path (), saved_path);

  %% The stl dialect: the same behaviours, repaired, by trajverdict's reading
  stl = setfield (problem, 'logic', 'stl');
  stl.formulas = {'eventually[0,8](B >= 0.85)', 'always[28,28](C >= 0.55 and C <= 0.6)'};
  rand ('state', 11);
  found = paramsearch (stl, options);
  assert (isequal (reference_verdicts (stl), [0 0]) && found.feasible);
  assert (isequal (reference_verdicts (setfield (stl, 'params', found.params)), [1 1]));

  %% The same rand state gives the same run, for 1 and for 4 threads
  for threads = [1 4]
    rand ('state', 11);
    again = paramsearch (problem, setfield (options, 'threads', threads));
    assert (isequal (timeless (again), timeless (first)), 'threads = %d', threads);
  end

  %% A resumed run continues exactly as the uninterrupted one
  file = [tempname() '.mat'];
  cleanup = onCleanup (@() delete_if_present (file));
  long = setfield (options, 'stallGenerations', Inf);
  long.maxGenerations = 9;
  rand ('state', 5);
  whole = paramsearch (problem, long);
  rand ('state', 5);
  part = paramsearch (problem, merge_fields (long, struct ('maxGenerations', 4, 'checkpoint', file, ...
                                                     'checkpointEvery', 3)));
  assert (part.generations == 4 && strcmp (part.stopReason, 'generations'));
  rand ('state', 999);  % the checkpoint carries the generator state
  resumed = paramsearch (problem, merge_fields (long, struct ('checkpoint', file, 'resume', true)));
  assert (isequal (timeless (resumed), timeless (whole)));
  % Another problem is not resumed from it.
  other = setfield (problem, 'formulas', {'F{10}[2,0.85,-1]'});
  other.weights = 1;
  expect_search_error (@() paramsearch (other, merge_fields (long, struct ('checkpoint', file, 'resume', true))), ...
                'was written for another problem (problem.formulas differs)');

  %% Bad problems are refused before any simulation, naming the field
  bad = {
    setfield(problem, 'upper', [10 0.001]),  'problem.lower(2) = 0.01 must lie below problem.upper(2) = 0.001'
    setfield(problem, 'formula', {'[1,0,1]'}), 'problem has no field ''formula'''
    setfield(problem, 'formulas', {'F{10}[2,0.85,-1]', 'F{0}[1,0,1]'}), ...
      'problem.formulas is refused by the model build: formula 2 ''F{0}[1,0,1]'' is refused: '
    setfield(problem, 'formulas', {'G[4,0,1]', 'G[1,0,1]'}), ...
      'problem.formulas is refused by the model build: formula 1 ''G[4,0,1]'' reads state 4'
    setfield(problem, 'x0', [1 0]),          'problem.x0 is refused by the model build: x0 must hold exactly 3 values (got 2)'
    setfield(problem, 'lower', [0.1 0.1 0.1]), 'problem.lower must hold 1 or 2 values, one per free parameter (got 3)'
    setfield(problem, 'weights', [1 2 3]),   'problem.weights must hold 2 positive finite values, one per formula'
    setfield(problem, 'free', 3),            'problem.free must list parameter indexes in 1..2'
    setfield(problem, 'lower', 0),           'problem.lower must be positive on the log scale'
    rmfield(problem, 'nsteps'),              'problem.nsteps is required'
    setfield(problem, 'model', tempname()),  'problem.model '''
  };
  for k = 1:rows (bad)
    expect_search_error (@() paramsearch (bad{k, 1}, options), bad{k, 2});
    assert (path (), saved_path);
  end
  bad_options = {
    struct('lamda', 20),                  'options has no field ''lamda'''
    struct('mu', 30, 'lambda', 20),       'options.lambda must be a whole number of at least 30'
    struct('pf', 1.5),                    'options.pf must be a number in [0, 1]'
    struct('resume', true),               'options.resume needs options.checkpoint'
    struct('checkpoint', tempname(), 'resume', true), 'does not exist, so there is nothing to resume'
  };
  for k = 1:rows (bad_options)
    expect_search_error (@() paramsearch (problem, bad_options{k, 1}), bad_options{k, 2});
  end
  %% The help text carries the example and the result fields
  text = evalc ('help paramsearch');
  for word = {'Example', 'paramsearch_plot_trajectory (result', 'feasibleSets', 'stopReason'}
    assert (~isempty (strfind (text, word{1})), 'help paramsearch lacks %s', word{1});
  end
  disp ('paramsearch: all checks passed');
end

function v = reference_verdicts (problem)
  addpath (problem.model);
  back = onCleanup (@() rmpath (problem.model));
  clear trajverdict;
  if ~isfield (problem, 'logic')
    problem.logic = 'specified';
  end
  evalc (['v = trajverdict (problem.params, problem.x0, problem.nsteps, problem.formulas, problem.dt, ' ...
          '''logic'', problem.logic);']);
end

% A result without its wall-clock times, which differ between runs.
function r = timeless (r)
  r = rmfield (r, {'seconds', 'firstFeasibleSeconds'});
  r.history = rmfield (r.history, 'seconds');
end

function delete_if_present (file)
  if exist (file, 'file')
    delete (file);
  end
end
