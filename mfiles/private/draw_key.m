function draw_key (handles, labels, position)
  % A legend in an axes of its own at POSITION (normalized units of the
  % figure): one entry per handle (a patch, a line or a marker, drawn as it
  % is drawn in the plot) and its label, about 22 pixels apart, centred on
  % the axes' height. The current axes stays current.
  plot_axes = gca ();
  figure_size = get (gcf (), 'position');
  pixels = figure_size(4) * position(4);
  swatch = 26 / (figure_size(3) * position(3));  % 26 pixels wide
  axes ('position', position, 'visible', 'off');
  xlim ([0 1]);
  ylim ([0 1]);
  step = 22 / pixels;
  hold on;
  for e = 1:numel (handles)
    y = 0.5 + step * ((numel (handles) + 1) / 2 - e);
    h = handles(e);
    if strcmp (get (h, 'type'), 'patch')
      patch ([0 swatch swatch 0], [y - step / 3, y - step / 3, y + step / 3, y + step / 3], ...
             get (h, 'facecolor'), 'edgecolor', 'none', 'linestyle', 'none');
    elseif strcmp (get (h, 'marker'), 'none')
      plot ([0 swatch], [y y], 'linestyle', get (h, 'linestyle'), 'color', get (h, 'color'), ...
            'linewidth', get (h, 'linewidth'));
    else
      plot (swatch / 2, y, get (h, 'marker'), 'color', get (h, 'color'), ...
            'markerfacecolor', get (h, 'markerfacecolor'), ...
            'markersize', get (h, 'markersize'), 'linewidth', 2);
    end
    text (swatch * 1.4, y, plot_text (labels{e}), 'interpreter', 'none');
  end
  hold off;
  axes (plot_axes);
end
