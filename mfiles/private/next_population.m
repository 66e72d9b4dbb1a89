function [X, S] = next_population (X, S, ranking, options, low, high)
  % One (mu, lambda) step. The first mu of RANKING become the parents;
  % offspring k descends from parent mod(k - 1, mu) + 1. Its step sizes are
  % the parent's recombined with a random partner's (blendstep), then
  % mutated log-normally by a draw shared by all its parameters and one per
  % parameter. A coordinate that lands outside [low, high] is drawn again,
  % up to options.resampleTries times, and then keeps the parent's value.
  [lambda, n] = size (X);
  parents = ranking(mod ((0:lambda - 1)', options.mu) + 1);
  parent_X = X(parents, :);
  parent_S = S(parents, :);
  tau = 1 / sqrt (2 * sqrt (n));
  tau_shared = 1 / sqrt (2 * n);

  S = blendstep (parent_S);
  shared = repmat (normal_draws (lambda, 1), 1, n);
  S = S .* exp (tau_shared * shared + tau * normal_draws (lambda, n));
  X = parent_X + S .* normal_draws (lambda, n);

  low = repmat (low, lambda, 1);
  high = repmat (high, lambda, 1);
  outside = X < low | X > high;
  for attempt = 1:options.resampleTries
    if ~any (outside(:))
      break;
    end
    X(outside) = parent_X(outside) + S(outside) .* normal_draws (nnz (outside), 1);
    outside = X < low | X > high;
  end
  X(outside) = parent_X(outside);
end
