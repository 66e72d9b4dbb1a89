function [penalty, objective, V, failed] = evaluate_sets (problem, options, P, who)
  % Verdicts, penalties and objective values of the parameter sets in the
  % columns of P. The penalty of a set is the sum of the weights of its
  % formulas whose verdict is not 1 (undecided counts as not 1); a set whose
  % simulation had failed steps counts every formula, since its verdicts
  % rest on a trajectory the solver could not follow, and so does a set the
  % plug-in refused to simulate.
  batch = struct ('quiet', true, 'logic', problem.logic);
  if ~isempty (options.threads)
    batch.threads = options.threads;
  end
  % The search counts these sets itself (history.failedSets and the progress
  % lines), so the batch's summary warnings would only repeat it.
  quiet = [warning('off', 'trajverdict_batch:solverFailure'), ...
           warning('off', 'trajverdict_batch:refusedSets')];
  restore = onCleanup (@() warning (quiet));
  [V, details] = trajverdict_batch (P, problem.x0, problem.nsteps, problem.formulas, ...
                                    problem.dt, batch);
  clear restore;
  failed = false (1, size (P, 2));
  for j = 1:numel (details)
    failed(j) = details(j).status.failedSteps > 0 || details(j).status.refused;
  end
  missed = V ~= 1;
  missed(:, failed) = true;
  penalty = sum (missed .* repmat (problem.weights, 1, size (P, 2)), 1);
  objective = zeros (1, size (P, 2));
  for j = 1:size (P, 2)
    objective(j) = objective_value (problem, P(:, j), who);
  end
end

function f = objective_value (problem, p, who)
  if isempty (problem.objective)
    % Squared distance from the reference in search coordinates (the natural
    % logarithm of the parameters on the log scale, the parameters divided
    % by their range on the linear scale).
    reference = problem.params(problem.free);
    if strcmp (problem.scale, 'log')
      d = log (p(problem.free)) - log (reference);
    else
      d = (p(problem.free) - reference) ./ (problem.upper - problem.lower)';
    end
    f = sum (d .^ 2);
    return;
  end
  f = problem.objective (p);
  if ~isnumeric (f) || ~isreal (f) || numel (f) ~= 1 || isnan (f)
    error ('%s: problem.objective must return one real number (got %s)', who, ...
           mat2str (f));
  end
  f = double (f);
end
