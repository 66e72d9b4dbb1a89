function I = penrank_m (f, phi, pf)
  % The stochastic ranking sort of penrank written plainly in m-code, for the
  % side-by-side benchmark and as the reference the plug-in must match draw
  % for draw: one rand(1, n-1) per sweep, at most n sweeps.
  n = rows (f);
  pf = pf(1);
  I = (1:n)';
  for sweep = 1:n
    u = rand (1, n - 1);
    exchanged = false;
    for j = 1:n-1
      a = I(j);
      b = I(j+1);
      if ((phi(a) == phi(b) && phi(a) == 0) || u(j) < pf)
        swap = f(a) > f(b);
      else
        swap = phi(a) > phi(b);
      end
      if (swap)
        I(j) = b;
        I(j+1) = a;
        exchanged = true;
      end
    end
    if (! exchanged)
      break;
    end
  end
end
