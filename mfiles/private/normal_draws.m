function z = normal_draws (rows, cols)
  % Standard normal deviates made from rand alone (Box-Muller), so that a
  % search depends on one generator's state only, the one penrank and
  % blendstep draw from as well.
  count = rows * cols;
  pairs = ceil (count / 2);
  u = rand (2, pairs);
  % 1 - u lies in (0, 1], so the logarithm is finite.
  radius = sqrt (-2 * log (1 - u(1, :)));
  angle = 2 * pi * u(2, :);
  z = [radius .* cos(angle); radius .* sin(angle)];
  z = reshape (z(1:count), rows, cols);
end
