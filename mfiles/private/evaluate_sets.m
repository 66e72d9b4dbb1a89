function [penalty, objective, V, R, failed, scales] = evaluate_sets (problem, options, P, scales, who)
  % Verdicts, robustness (formulas x sets; empty for a dialect without
  % one), penalties and objective values of the parameter sets in the
  % columns of P (see set_penalties). SCALES are the formulas' robustness
  % scales: problem.scales, or, when empty, the spread of the first
  % generation evaluated (robustness_scales), returned for the next ones.
  % A set whose simulation had failed steps counts as failed, since its
  % verdicts rest on a trajectory the solver could not follow, and so does
  % a set the plug-in refused to simulate.
  batch = simulation_options (problem);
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
  R = [];
  if isfield (details, 'robustness')
    R = NaN (numel (problem.formulas), size (P, 2));
    for j = 1:numel (details)
      if numel (details(j).robustness) == size (R, 1)
        R(:, j) = details(j).robustness(:);
      end
    end
    R(:, failed) = NaN;
    if isempty (scales)
      scales = robustness_scales (problem, R);
    end
  end
  penalty = set_penalties (problem, V, R, failed, scales);
  objective = zeros (1, size (P, 2));
  for j = 1:size (P, 2)
    if ischar (problem.objective)
      % The worst formula's robustness in its scale, maximised.
      objective(j) = -min (R(:, j) ./ scales);
      if isnan (objective(j))
        objective(j) = Inf;
      end
    else
      objective(j) = objective_value (problem, P(:, j), who);
    end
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
