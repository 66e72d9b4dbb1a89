function handles = draw_grid_map (result, code, codes, colours)
  % The cells of a two-parameter grid sweep in the current axes: the sets
  % whose CODE is codes(c) in colours(c, :), one patch per code (its handle
  % in HANDLES(c)), on log axes for a parameter swept on the log scale, the
  % axes labelled with the parameters' names. Leaves hold on, so marks
  % drawn next land on top.
  on_log = strcmp (result.scale, 'log');
  counts = result.counts;
  x_edges = cell_edges (result.axes{1}, on_log(1));
  y_edges = cell_edges (result.axes{2}, on_log(2));
  [i, j] = ndgrid (1:counts(1), 1:counts(2));
  hold on;
  handles = zeros (1, numel (codes));
  for c = 1:numel (codes)
    cells = find (code == codes(c));
    x = [x_edges(i(cells)); x_edges(i(cells) + 1); x_edges(i(cells) + 1); x_edges(i(cells))];
    y = [y_edges(j(cells)); y_edges(j(cells)); y_edges(j(cells) + 1); y_edges(j(cells) + 1)];
    % A colour given as face colour, not as the third argument: with three
    % cells patch would read an RGB triple as one colour index per cell.
    handles(c) = patch ('xdata', x, 'ydata', y, 'facecolor', colours(c, :), 'edgecolor', 'none', ...
                        'linestyle', 'none');
  end
  xlim (x_edges([1 end]));
  ylim (y_edges([1 end]));
  if on_log(1)
    set (gca, 'xscale', 'log');
  end
  if on_log(2)
    set (gca, 'yscale', 'log');
  end
  set (gca, 'layer', 'top');
  box on;
  xlabel (plot_text (result.names{1}), 'interpreter', 'none');
  ylabel (plot_text (result.names{2}), 'interpreter', 'none');
end
