function P = parameter_sets (problem, X)
  % The full parameter vectors, one per column, of the search points in the
  % rows of X (free parameters only, in search coordinates).
  P = repmat (problem.params, 1, size (X, 1));
  if strcmp (problem.scale, 'log')
    P(problem.free, :) = exp (X');
  else
    P(problem.free, :) = X';
  end
end
