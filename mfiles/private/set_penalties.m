function penalty = set_penalties (problem, V, R, failed, scales)
  % The penalty of each parameter set (columns of V, the verdicts, and R,
  % the robustness), 0 exactly when every formula holds with robustness at
  % least problem.margin.
  % 'verdicts': the sum of the weights of the formulas missed (verdict not
  % 1, undecided included, or, with a margin above 0, robustness below it);
  % a failed set misses every formula.
  % 'robustness': the weighted sum of how far each formula is from holding,
  % (margin - robustness) / scale where that is positive, so that a set
  % that misses a threshold by a little ranks above one that misses it by
  % much. A formula that is missed at no distance (robustness exactly at a
  % strict threshold) counts a hundredth of a scale. A formula whose
  % robustness is unknown (a NaN sample, a failed or refused set) or
  % infinitely far (an eventually whose window lies past the run) counts
  % one scale more than the farthest set of its generation, so such sets
  % rank below every set that was simulated.
  missed = V ~= 1;
  missed(:, failed) = true;
  if problem.margin > 0
    missed = missed | ~(R >= problem.margin);
  end
  weights = repmat (problem.weights, 1, size (V, 2));
  if strcmp (problem.penalty, 'verdicts')
    penalty = sum (missed .* weights, 1);
    return;
  end
  distance = max (problem.margin - R, 0) ./ repmat (scales(:), 1, size (R, 2));
  % A formula that holds (with the margin, if any) is at no distance, also
  % where its robustness is unknown.
  distance(~missed) = 0;
  distance(missed & distance == 0) = 0.01;
  for k = 1:size (R, 1)
    unknown = ~isfinite (distance(k, :));
    farthest = max ([distance(k, ~unknown), 0]);
    distance(k, unknown) = farthest + 1;
  end
  penalty = sum (distance .* weights, 1);
end
