function result = paramsearch (problem, options)
% PARAMSEARCH  Search model parameters for which formulas hold.
%
%   result = paramsearch (problem)
%   result = paramsearch (problem, options)
%
%   Looks for parameter sets of a compiled-in model under which every
%   formula holds (trajverdict verdict 1), and among those for the one with
%   the lowest objective, by default the one closest to a reference set. The
%   method is a (mu, lambda) evolution strategy with stochastic ranking: each
%   generation of lambda sets is simulated with trajverdict_batch on all
%   cores, ranked by penrank on objective and penalty, and the best mu
%   become the parents of the next generation. Each parameter has its own
%   step size, recombined with blendstep and mutated log-normally; a
%   coordinate that leaves the bounds is drawn again. With the 'robustness'
%   penalty, whose ranking says how near each set is, the parents' positions
%   are recombined as well: every offspring starts from their weighted
%   centre, nine in ten are drawn from the parents' spread (their weighted
%   covariance), so that they follow the shape of the region the best sets
%   lie in, and the rest move from it by their own step sizes. While no
%   feasible set is found and the best penalty has not fallen by a fifth
%   in 4 generations, half are drawn and the own steps are widened
%   threefold, so that the search leaves a dead end.
%
% Problem (a struct; fields marked * are required)
%   model*     the model build: its folder (e.g. 'build/octave/model32') or
%              a model name built in this project ('model32'). Its
%              trajverdict and trajverdict_batch are used, whatever else is
%              on the path; the path is restored afterwards.
%   formulas*  cell array of formula texts (see help trajverdict)
%   nsteps*    number of steps, dt*  step length, as for trajverdict
%   x0*        initial state (STATE_COUNT values)
%   params*    the reference parameter vector; parameters that are not free
%              keep these values
%   free       indexes of the parameters searched (default: all)
%   lower*, upper*  bounds of the free parameters, one value each (or one
%              value for all), lower < upper
%   scale      'log' (default; bounds must be positive) or 'linear': the
%              coordinates the search moves in
%   objective  function handle f = objective (p) of a full parameter column,
%              lower is better. Default: the squared distance from params in
%              search coordinates, sum ((log (p(free)) - log (params(free))).^2)
%              on the log scale, sum (((p - params) ./ (upper - lower)).^2)
%              over the free parameters on the linear scale
%   weights    one positive weight per formula (default: all 1), for the
%              penalty
%   logic      the formula dialect, 'specified' (default), 'sound' or 'stl'
%              (see help trajverdict)
%   integration, reltol, abstol   simulation options, given to trajverdict
%              and trajverdict_batch as they are (see their help; the
%              model build checks them, before the search starts)
%   penalty    how far a set is from every formula holding, 0 when they do:
%              'verdicts' (the default of the specified dialect): the sum
%                of the weights of the formulas whose verdict is not 1
%                (undecided counts as not 1);
%              'robustness' (the default of 'sound' and 'stl', which give a
%                degree of satisfaction): the weighted sum over the
%                formulas of how far each is from holding, max (0, margin -
%                robustness) / scale, so that a set that misses a threshold
%                by a little ranks above one that misses it by far (a
%                formula missed at no distance, exactly on a strict
%                threshold, counts 0.01; one whose robustness is unknown
%                counts one more than the farthest set of its generation)
%              A set whose simulation had failed solver steps misses every
%              formula.
%   scales     one positive scale per formula for its robustness (default:
%              the spread of its robustness, largest minus smallest, over
%              the first generation), so formulas on different scales count
%              alike
%   margin     (default 0) a formula counts as holding only where its
%              robustness is at least this, so that found sets do not sit
%              on the edge of a threshold; 'sound' and 'stl'
%   objective  may also be 'robustness': maximise the worst formula's
%              robustness in its scale, min (robustness ./ scales) (the
%              objective is its negative; unknown: Inf); 'sound' and 'stl'
%
% Options (a struct; every field optional)
%   mu (10), lambda (60)   parents and offspring per generation
%   pf                     penrank's probability of comparing by objective:
%                          0.45 with the 'verdicts' penalty, 0.1 with the
%                          'robustness' one, which seldom ties, so that
%                          feasible sets are reached sooner
%                          (bench/paramsearch_compare.m)
%   initialStep ([])       first step sizes as a share of each free
%                          parameter's range (in search coordinates);
%                          default 1 / (4 sqrt (number of free parameters))
%   resampleTries (10)     redraws of a coordinate outside the bounds
%   maxGenerations (100), maxEvaluations (Inf), maxSeconds (Inf)   budgets
%   stallGenerations (10)  once a feasible set (penalty 0) exists, stop when
%                          the best feasible objective has not improved for
%                          this many generations (0: stop at the first one)
%   stallTolerance (1e-4)  relative gain that counts as an improvement
%   threads ([]: all cores)  simulation threads
%   quiet (false)          no progress lines
%   checkpoint ('')        file the search state is saved to, every
%                          checkpointEvery (5) generations and at the end
%   resume (false)         continue from options.checkpoint; the run goes
%                          on exactly as if it had not stopped. Problem and
%                          search options must be those of the saved run;
%                          budgets, threads, quiet and the file may change.
%
%   The draws all come from rand (penrank, blendstep and the mutations), so
%   rand ('state', s) before the call makes a run repeatable, for any number
%   of threads. A maxSeconds budget ends runs at a time that is not.
%
% Result (a struct)
%   params, verdicts    the best set found (full parameter column) and its
%                       verdicts (a row, one per formula); best means lowest
%                       penalty, then lowest objective
%   robustness, scales  with 'sound' and 'stl': the best set's robustness
%                       (a row) and the scales used (a column)
%   penalty, objective, feasible (penalty == 0), generation (where found)
%   firstFeasibleGeneration, firstFeasibleSeconds   NaN when none was found
%   generations, evaluations, seconds, stopReason  ('stalled',
%                       'generations', 'evaluations' or 'seconds')
%   history             per generation (columns): generation, evaluations,
%                       bestPenalty and bestObjective of the generation,
%                       bestFeasibleObjective so far, feasibleShare,
%                       failedSets, meanStep (geometric mean step size),
%                       seconds, bestParams (the generation's best set,
%                       one row per generation)
%   feasibleSets        every feasible set evaluated: params (one column
%                       each), objective and generation (rows)
%   problem             the problem as used, with defaults filled in
%
% Progress (unless quiet): one line per generation, e.g.
%   paramsearch: generation 7/40, 420 evaluations, best penalty 0, objective 1.25, 18% feasible, 3.1 s
%
% Example: x15 of the 32-state model must peak above 0.9 by step 20 and be
% back below 0.5 at step 60; four rates may change by up to a factor of 10.
%   p  = load ('examples/data/model32_params.txt');
%   x0 = load ('examples/data/model32_x0.txt');
%   problem = struct ('model', 'build/octave/model32', ...
%     'formulas', {{'(F{20}[15,0.9,-1])&(I{60}[15,0,0.5])'}}, ...
%     'nsteps', 100, 'dt', 1, 'x0', x0, 'params', p, 'free', [33 35 45 46]);
%   problem.lower = p(problem.free) / 10;
%   problem.upper = p(problem.free) * 10;
%   rand ('state', 1);
%   result = paramsearch (problem, struct ('lambda', 40, 'stallGenerations', 5));
%   result.verdicts                         % 1: the formula holds
%   result.params(problem.free) ./ p(problem.free)   % the changes made
%   paramsearch_plot_convergence (result, 'convergence.png');
%   paramsearch_plot_trajectory (result, 'trajectory.png');
%
% See also TRAJVERDICT, TRAJVERDICT_BATCH, PENRANK, BLENDSTEP,
% PARAMSEARCH_PLOT_CONVERGENCE, PARAMSEARCH_PLOT_TRAJECTORY.
  who = 'paramsearch';
  if nargin < 1
    error ('%s: usage: result = paramsearch (problem, options)', who);
  end
  if nargin < 2
    options = struct ();
  end
  problem = search_problem (problem, who);
  options = search_options (options, who, problem.penalty);
  [restore, problem.model] = use_model_build (problem.model, who);
  probe_problem (problem, who);
  [low, high] = search_coordinates (problem);
  key = checkpoint_key (problem, options);

  if options.resume
    run = load_checkpoint (options.checkpoint, key, who);
  else
    [X, S] = first_population (options.lambda, low, high, options.initialStep);
    run = empty_run (X, S);
  end
  session = tic ();
  earlier = run.seconds;
  while true
    if ~run.evaluated
      P = parameter_sets (problem, run.X);
      [run.penalty, run.objective, run.verdicts, run.robustness, failed, run.scales] = ...
          evaluate_sets (problem, options, P, run.scales, who);
      run.generation = run.generation + 1;
      run.evaluations = run.evaluations + size (P, 2);
      run.seconds = earlier + toc (session);
      run = record_generation (run, P, failed, run.seconds, options.stallTolerance);
      run.evaluated = true;
      if ~options.quiet
        report_generation (run.history, options.maxGenerations, who);
      end
      if ~isempty (options.checkpoint) && mod (run.generation, options.checkpointEvery) == 0
        save_checkpoint (options.checkpoint, run, key, who);
      end
    end
    reason = stop_reason (run, options, earlier + toc (session));
    if ~isempty (reason)
      break;
    end
    ranking = penrank (run.objective', run.penalty', options.pf);
    [run.X, run.S] = next_population (run.X, run.S, ranking, options, low, high, ...
                                      strcmp (problem.penalty, 'robustness'), ...
                                      search_stalled (run.history.bestPenalty));
    run.evaluated = false;
  end
  if ~isempty (options.checkpoint)
    save_checkpoint (options.checkpoint, run, key, who);
  end
  result = search_result (run, problem, reason);
  clear restore;
end

function reason = stop_reason (run, options, seconds)
  reason = '';
  if ~isnan (run.firstFeasibleGeneration) ...
     && run.generation - run.lastImprovement >= options.stallGenerations
    reason = 'stalled';
  elseif run.generation >= options.maxGenerations
    reason = 'generations';
  elseif run.evaluations + options.lambda > options.maxEvaluations
    reason = 'evaluations';
  elseif seconds >= options.maxSeconds
    reason = 'seconds';
  end
end

function report_generation (h, max_generations, who)
  failures = '';
  if h.failedSets(end) > 0
    failures = sprintf (', %d sets with failed solves', h.failedSets(end));
  end
  fprintf ('%s: generation %d/%d, %d evaluations, best penalty %g, objective %.6g, %.0f%% feasible%s, %.1f s\n', ...
           who, h.generation(end), max_generations, h.evaluations(end), h.bestPenalty(end), ...
           h.bestObjective(end), 100 * h.feasibleShare(end), failures, h.seconds(end));
end

function result = search_result (run, problem, reason)
  best = run.best;
  archive = run.feasibleSets;
  if isempty (archive.params)
    archive.params = zeros (numel (problem.params), 0);
  end
  result = struct ('params', best.params, 'verdicts', best.verdicts, ...
                   'robustness', best.robustness, 'scales', run.scales, ...
                   'penalty', best.penalty, 'objective', best.objective, ...
                   'feasible', best.penalty == 0, 'generation', best.generation, ...
                   'firstFeasibleGeneration', run.firstFeasibleGeneration, ...
                   'firstFeasibleSeconds', run.firstFeasibleSeconds, ...
                   'generations', run.generation, 'evaluations', run.evaluations, ...
                   'seconds', run.seconds, 'stopReason', reason, ...
                   'history', run.history, 'feasibleSets', archive, 'problem', problem);
end
