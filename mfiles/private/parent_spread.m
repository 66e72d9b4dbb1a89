function [centre, spread] = parent_spread (X, parents)
  % The weighted centre of the parent sets X(parents, :), the best first,
  % and their spread: a matrix B such that centre + z * B' for standard
  % normal rows z is distributed as the parents are around their centre.
  % The weights fall with the rank (log (mu + 1/2) - log (rank)), so the
  % best parent counts most. The covariance is blended a tenth of the way
  % towards its diagonal, so that mu parents in more than mu - 1 dimensions
  % still spread in every direction.
  mu = numel (parents);
  weights = log (mu + 0.5) - log (1:mu)';
  weights = weights / sum (weights);
  chosen = X(parents, :);
  centre = weights' * chosen;
  offsets = chosen - repmat (centre, mu, 1);
  covariance = offsets' * (offsets .* repmat (weights, 1, columns (X)));
  covariance = 0.9 * covariance + 0.1 * diag (diag (covariance));
  [axes, variances] = eig ((covariance + covariance') / 2);
  spread = axes * diag (sqrt (max (diag (variances), 0)));
end
