function draw_colour_bar (position, magnitude, levels)
  % A colour bar at POSITION (normalized units of the figure) for the
  % diverging scale of robustness_colours, from -MAGNITUDE to MAGNITUDE in
  % LEVELS slices per side, the values on the right.
  axes ('position', position);
  hold on;
  slice = magnitude / levels;
  for code = [-levels:-1, 1:levels]
    low = (code - (code > 0)) * slice;
    patch ([0 1 1 0], [low low low + slice low + slice], robustness_colours (code, levels), ...
           'edgecolor', 'none', 'linestyle', 'none');
  end
  hold off;
  xlim ([0 1]);
  ylim ([-magnitude magnitude]);
  ticks = magnitude * [-1 -0.5 0 0.5 1];
  set (gca, 'xtick', [], 'ytick', ticks, 'yaxislocation', 'right', 'layer', 'top', ...
           'yticklabel', arrayfun (@(v) plot_text (sprintf ('%.3g', v)), ticks, 'UniformOutput', false));
  box on;
  ylabel ('robustness');
end
