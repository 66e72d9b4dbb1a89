function edges = cell_edges (values, on_log)
  % Cell edges of a sweep's grid values: halfway between neighbours on the
  % axis' scale, the outer cells as wide as their neighbours.
  if on_log
    edges = exp (cell_edges (log (values), false));
    return;
  end
  middle = (values(1:end - 1) + values(2:end)) / 2;
  edges = [values(1) - (middle(1) - values(1)), middle, values(end) + (values(end) - middle(end))];
end
