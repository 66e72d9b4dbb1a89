function paramsearch_robustness_test (model)
  % The search that follows the degree of satisfaction, on the decay chain
  % (build folder MODEL), where A(t) = exp (-k1 t) gives every answer in
  % closed form: the penalty is how far a formula is from holding in its
  % scale, a margin keeps found sets off the edge, the maximin objective
  % finds the set that holds every formula best, simulation options reach
  % the plug-ins, and the specified dialect's search is the one it was.
  base = decay_problem (model);
  base.free = 1;
  base.lower = 0.01;
  base.upper = 1;
  options = struct ('mu', 4, 'lambda', 20, 'maxGenerations', 40, 'stallGenerations', 8, 'quiet', true);
  A10 = @(k1) exp (-10 * k1);   % A at time 10, the reference k1 = 0.5 gives 0.0067

  %% The penalty is the distance from holding, in the scale given
  problem = merge_fields (base, struct ('logic', 'stl', 'formulas', {{'always[10,10](A >= 0.5)'}}, ...
                                        'scales', 0.25, 'weights', 3));
  % Above k1 = 0.1, A(10) < 0.37: no set holds, and the best is the nearest.
  rand ('state', 2);
  first = paramsearch (setfield (problem, 'lower', 0.1), setfield (options, 'maxGenerations', 1));
  k1 = first.params(1);
  assert (~first.feasible && strcmp (first.problem.penalty, 'robustness'));
  assert (abs (first.robustness - (A10 (k1) - 0.5)) < 1e-4, 'the robustness is not A(10) - 0.5');
  assert (abs (first.penalty - 3 * (0.5 - A10 (k1)) / 0.25) < 1e-3, 'the penalty is not 3 (0.5 - A(10)) / 0.25');
  assert (first.scales == 0.25);
  % Without a scale given, the first generation's spread is the scale.
  spread = paramsearch (rmfield (setfield (problem, 'lower', 0.1), 'scales'), setfield (options, 'maxGenerations', 1));
  assert (spread.scales > 0.05 && spread.scales < 0.5, 'the spread %g is not of the first generation', spread.scales);

  %% Nearest feasible set: on the edge without a margin, off it with one
  rand ('state', 2);
  edge = paramsearch (problem, options);
  rand ('state', 2);
  kept = paramsearch (setfield (problem, 'margin', 0.2), options);
  holds_at = log (2) / 10;                 % A(10) = 0.5
  margin_at = -log (0.7) / 10;             % A(10) = 0.7
  assert (edge.feasible && kept.feasible);
  assert (edge.robustness >= 0 && edge.robustness < 0.05, 'the nearest set is not on the edge');
  assert (abs (edge.params(1) / holds_at - 1) < 0.1, 'k1 = %g, not near %g', edge.params(1), holds_at);
  assert (kept.robustness >= 0.2, 'the margin is not kept (robustness %g)', kept.robustness);
  assert (abs (kept.params(1) / margin_at - 1) < 0.1, 'k1 = %g, not near %g', kept.params(1), margin_at);
  % The margin counts in the verdict penalty too.
  counted = paramsearch (merge_fields (problem, struct ('margin', 0.2, 'penalty', 'verdicts')), options);
  assert (counted.feasible && counted.robustness >= 0.2);

  %% The graded penalty ranks by objective less often by default (pf 0.1)
  rand ('state', 3);
  defaulted = paramsearch (problem, options);
  rand ('state', 3);
  given = paramsearch (problem, setfield (options, 'pf', 0.1));
  assert (isequal (defaulted.history.bestParams, given.history.bestParams), ...
          'the default pf of the robustness penalty is not 0.1');
  rand ('state', 3);
  verdicts = paramsearch (setfield (problem, 'penalty', 'verdicts'), options);
  rand ('state', 3);
  verdicts_given = paramsearch (setfield (problem, 'penalty', 'verdicts'), setfield (options, 'pf', 0.45));
  assert (isequal (verdicts.history.bestParams, verdicts_given.history.bestParams), ...
          'the default pf of the verdict penalty is not 0.45');

  %% Maximin: the worst of two formulas at its largest
  both = merge_fields (problem, struct ('formulas', {{'always[10,10](A >= 0.5)', 'always[10,10](A <= 0.95)'}}, ...
                                        'scales', [1 1], 'weights', [1 1], 'objective', 'robustness'));
  rand ('state', 4);
  best = paramsearch (both, setfield (options, 'stallGenerations', 15));
  balance = -log (0.725) / 10;             % A(10) = 0.725: both robustness 0.225
  assert (best.feasible);
  assert (abs (best.params(1) / balance - 1) < 0.03, 'k1 = %g, not near %g', best.params(1), balance);
  assert (abs (min (best.robustness) - 0.225) < 0.005 && abs (best.objective + min (best.robustness)) < 1e-12);

  %% A resumed search keeps its first generation's scales and goes on exactly
  file = [tempname() '.mat'];
  cleanup = onCleanup (@() delete (file));
  long = merge_fields (options, struct ('maxGenerations', 7, 'stallGenerations', Inf));
  unscaled = rmfield (problem, 'scales');
  rand ('state', 6);
  whole = paramsearch (unscaled, long);
  rand ('state', 6);
  paramsearch (unscaled, merge_fields (long, struct ('maxGenerations', 3, 'checkpoint', file)));
  rand ('state', 99);
  resumed = paramsearch (unscaled, merge_fields (long, struct ('checkpoint', file, 'resume', true)));
  assert (isequal (resumed.params, whole.params) && isequal (resumed.history.bestPenalty, whole.history.bestPenalty) ...
          && isequal (resumed.scales, whole.scales), 'the resumed search went another way');
  % A robustness search saved before its offspring came from the parents'
  % centre and spread (no offspring entry in the key) would go on another
  % way: refused, saying why.
  paramsearch (unscaled, merge_fields (long, struct ('maxGenerations', 3, 'checkpoint', file)));
  saved = load (file);
  checkpoint = saved.checkpoint;
  checkpoint.key.options = rmfield (checkpoint.key.options, 'offspring');
  save ('-v7', file, 'checkpoint');
  expect_search_error (@() paramsearch (unscaled, merge_fields (long, struct ('checkpoint', file, 'resume', true))), ...
                       'was written by an earlier version of paramsearch');
  % One whose offspring rule had another entry (the half-and-half split
  % before the split changed with stalling) is refused the same way.
  checkpoint.key.options.offspring = 'centre and spread';
  save ('-v7', file, 'checkpoint');
  expect_search_error (@() paramsearch (unscaled, merge_fields (long, struct ('checkpoint', file, 'resume', true))), ...
                       'was written by an earlier version of paramsearch');

  %% Offspring from the parents' spread keep positive steps where it is 0
  % One parent has no spread: its offspring take their own steps, so the
  % search still moves and its checkpoint (steps above 0) resumes.
  rand ('state', 8);
  single = merge_fields (long, struct ('mu', 1, 'lambda', 6, 'maxGenerations', 4, 'checkpoint', file));
  lone = paramsearch (unscaled, single);
  assert (all (lone.history.meanStep > 0) && numel (unique (lone.history.bestParams(:, 1))) > 1, ...
          'offspring of a single parent stopped moving');
  more = paramsearch (unscaled, merge_fields (single, struct ('maxGenerations', 6, 'resume', true)));
  assert (more.generations == 6);

  %% Simulation options reach the plug-ins; what they refuse names the field
  continuous = merge_fields (problem, struct ('integration', 'continuous', 'margin', 0.1));
  rand ('state', 2);
  run = paramsearch (continuous, options);
  addpath (model);
  [v, d] = trajverdict (run.params, base.x0, base.nsteps, continuous.formulas, base.dt, ...
                        'quiet', true, 'logic', 'stl', 'integration', 'continuous');
  rmpath (model);
  assert (v == run.verdicts && d.robustness == run.robustness, 'the search did not integrate continuously');
  refused = {
    setfield(problem, 'integration', 'sideways'), ...
      'problem.integration is refused by the model build: option ''integration'' must be one of'
    setfield(base, 'penalty', 'robustness'), 'problem.penalty ''robustness'' needs a dialect with a degree'
    setfield(base, 'objective', 'robustness'), 'problem.objective ''robustness'' needs a dialect'
    setfield(problem, 'margin', -1), 'problem.margin must be a finite number >= 0 (got -1)'
    setfield(problem, 'scales', [1 2]), 'problem.scales must hold 1 or 1 values, one per formula (got 2)'
    setfield(problem, 'scales', 0), 'problem.scales must be positive finite values'
    setfield(problem, 'penalty', 'distance'), 'problem.penalty must be ''verdicts'' or ''robustness'''
  };
  for k = 1:rows (refused)
    expect_search_error (@() paramsearch (refused{k, 1}, options), refused{k, 2});
  end

  %% The specified dialect's search: the draws and the result of the search
  % before the robustness penalty existed, to the last bit (recorded from it)
  specified = decay_problem (model);
  rand ('state', 11);
  old = paramsearch (specified, struct ('mu', 4, 'lambda', 20, 'maxGenerations', 12, ...
                                        'stallGenerations', Inf, 'quiet', true));
  assert (isequal (old.params, hex2num ({'3feed6415cb74c0f'; '3fa0a9b6243b5eb1'})), ...
          'the specified dialect''s search found another set');
  assert (isequal (old.objective, hex2num ('3ffb0ccb9a15ea52')) && old.firstFeasibleGeneration == 8);
  assert (isequal (old.history.bestPenalty', [1 1 1 1 1 1 1 0 1 1 0 0]));
  assert (isempty (old.robustness) && isempty (old.scales) && strcmp (old.problem.penalty, 'verdicts'));
  disp ('paramsearch robustness: all checks passed');
end
