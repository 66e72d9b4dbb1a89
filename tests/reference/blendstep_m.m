function out = blendstep_m (eta)
  % blendstep written plainly in (vectorised) m-code, for the side-by-side
  % benchmark and as the reference the plug-in must match draw for draw:
  % one rand(1, m*n), entry p averaged with row floor(m*u(p)) of its column.
  [m, n] = size (eta);
  u = reshape (rand (1, m * n), m, n);
  partner = floor (m * u) + (0:n-1) * m + 1;
  out = (eta(partner) + eta) * 0.5;
end
