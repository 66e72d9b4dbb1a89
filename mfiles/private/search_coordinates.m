function [low, high, reference] = search_coordinates (problem)
  % The bounds and the reference point of the free parameters in the
  % coordinates the search moves in (natural logarithms on the log scale).
  reference = problem.params(problem.free)';
  low = problem.lower;
  high = problem.upper;
  if strcmp (problem.scale, 'log')
    low = log (low);
    high = log (high);
    reference = log (reference);
  end
end
