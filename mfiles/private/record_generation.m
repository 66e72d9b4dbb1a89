function run = record_generation (run, P, failed, seconds, stall_tolerance)
  % Folds the evaluated generation (parameter sets P, with run.penalty,
  % run.objective, run.verdicts and run.robustness) into the best set so far, the archive of
  % feasible sets and the history.
  penalty = run.penalty;
  objective = run.objective;

  % The generation's best: lowest penalty, then lowest objective.
  lowest = min (penalty);
  tied = find (penalty == lowest);
  [best_objective, pick] = min (objective(tied));
  j = tied(pick);
  if isempty (run.best) || lowest < run.best.penalty ...
     || (lowest == run.best.penalty && best_objective < run.best.objective)
    robustness = [];
    if ~isempty (run.robustness)
      robustness = run.robustness(:, j)';
    end
    run.best = struct ('params', P(:, j), 'verdicts', run.verdicts(:, j)', ...
                       'robustness', robustness, 'penalty', lowest, 'objective', best_objective, ...
                       'generation', run.generation);
  end

  feasible = penalty == 0;
  if any (feasible)
    archive = run.feasibleSets;
    archive.params = [archive.params, P(:, feasible)];
    archive.objective = [archive.objective, objective(feasible)];
    archive.generation = [archive.generation, repmat(run.generation, 1, nnz (feasible))];
    run.feasibleSets = archive;

    newest = min (objective(feasible));
    so_far = run.bestFeasibleObjective;
    % Only a clear gain counts against stalling; the record takes any gain.
    if isinf (so_far) || newest < so_far - stall_tolerance * abs (so_far)
      run.lastImprovement = run.generation;
    end
    run.bestFeasibleObjective = min (so_far, newest);
    if isnan (run.firstFeasibleGeneration)
      run.firstFeasibleGeneration = run.generation;
      run.firstFeasibleSeconds = seconds;
    end
  end

  h = run.history;
  h.generation(end + 1, 1) = run.generation;
  h.evaluations(end + 1, 1) = run.evaluations;
  h.bestPenalty(end + 1, 1) = lowest;
  h.bestObjective(end + 1, 1) = best_objective;
  h.bestFeasibleObjective(end + 1, 1) = run.bestFeasibleObjective;
  h.feasibleShare(end + 1, 1) = mean (feasible);
  h.failedSets(end + 1, 1) = nnz (failed);
  h.meanStep(end + 1, 1) = exp (mean (log (run.S(:))));
  h.seconds(end + 1, 1) = seconds;
  h.bestParams(end + 1, :) = P(:, j)';
  run.history = h;
end
