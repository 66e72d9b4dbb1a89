function [X, S] = first_population (lambda, low, high, initial_step)
  % lambda points drawn uniformly within the bounds (in search coordinates).
  % Their step sizes are INITIAL_STEP times each parameter's range; without
  % one, a quarter of the range divided by the square root of the number of
  % free parameters, small enough for the step sizes to adapt within tens of
  % generations rather than hundreds.
  n = numel (low);
  range = high - low;
  if isempty (initial_step)
    initial_step = 1 / (4 * sqrt (n));
  end
  X = repmat (low, lambda, 1) + repmat (range, lambda, 1) .* rand (lambda, n);
  S = repmat (initial_step * range, lambda, 1);
end
