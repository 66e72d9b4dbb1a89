function [X, S] = next_population (X, S, ranking, options, low, high, graded, stalled)
  % One (mu, lambda) step. The first mu of RANKING become the parents;
  % offspring k descends from parent mod(k - 1, mu) + 1. Its step sizes are
  % the parent's recombined with a random partner's (blendstep), then
  % mutated log-normally by a draw shared by all its parameters and one per
  % parameter. A coordinate that lands outside [low, high] is drawn again,
  % up to options.resampleTries times, and then keeps the parent's value.
  %
  % GRADED (the robustness penalty, which ranks near sets above far ones, so
  % that the parents say where the feasible sets lie): the parents'
  % positions are recombined too. Every offspring starts from the parents'
  % weighted centre (parent_spread); nine in ten are drawn from the
  % parents' spread around it, following the shape of the region the best
  % sets lie in (a thin layer where a formula's band is narrow) rather than
  % the axes, and their step sizes become the spread's standard deviations;
  % the rest (at least one) move from it by their own self-adapted steps.
  % STALLED (search_stalled: the best penalty has stopped falling, the
  % spread having shrunk around a dead end) turns the split to half and
  % half and widens the own steps threefold, so that the search leaves the
  % dead end; the widened steps live on in the offspring that do better.
  [lambda, n] = size (X);
  parents = ranking(mod ((0:lambda - 1)', options.mu) + 1);
  parent_X = X(parents, :);
  parent_S = S(parents, :);
  tau = 1 / sqrt (2 * sqrt (n));
  tau_shared = 1 / sqrt (2 * n);

  S = blendstep (parent_S);
  shared = repmat (normal_draws (lambda, 1), 1, n);
  S = S .* exp (tau_shared * shared + tau * normal_draws (lambda, n));
  if nargin > 6 && graded
    drawn_share = 0.9;
    if stalled
      drawn_share = 0.5;
      S = 3 * S;
    end
    [centre, spread] = parent_spread (X, ranking(1:options.mu));
    parent_X = repmat (centre, lambda, 1);
    own = 1:max (1, round (lambda * (1 - drawn_share)));
    drawn = own(end) + 1:lambda;
    X = parent_X;
    X(own, :) = X(own, :) + S(own, :) .* normal_draws (numel (own), n);
    X(drawn, :) = X(drawn, :) + normal_draws (numel (drawn), n) * spread';
    % Parents that agree on a coordinate give it no spread; the offspring
    % keep their own step there, which stays positive.
    deviation = sqrt (sum (spread .^ 2, 2))';
    spread_out = find (deviation > 0);
    S(drawn, spread_out) = repmat (deviation(spread_out), numel (drawn), 1);
  else
    X = parent_X + S .* normal_draws (lambda, n);
  end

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
