function [fig, close_it] = draw_robustness_maps (result, names, searches, title_lines)
  % A figure with one heat map per formula of a two-parameter grid sweep's
  % robustness: cells on a diverging scale centred on 0 (reds where the
  % formula fails, blues where it holds, in LEVELS steps per side of the
  % panel's largest magnitude; white at exactly 0), grey where it is
  % unknown, black where the solver failed; the zero contour as a green
  % line; a colour bar per panel; the reference set and SEARCHES marked; the
  % title lines above all panels and a key below them.
  levels = 8;
  count = size (result.robustness, 1);
  columns = min (count, 2);
  rows = ceil (count / columns);
  panel = [560, 470];
  top = 20 * (numel (title_lines) + 1) + 20;
  key_entries = 2 + ~isempty (searches) + any (result.failed) ...
                + any (any (isnan (result.robustness(:, ~result.failed))));
  bottom = 22 * key_entries + 24;
  size_px = [columns * panel(1), top + rows * panel(2) + bottom];
  [fig, close_it] = plot_figure (size_px(1), size_px(2));
  pixels = @(x, y, w, h) [x / size_px(1), y / size_px(2), w / size_px(1), h / size_px(2)];

  axes ('position', pixels (0, size_px(2) - top, size_px(1), top), 'visible', 'off');
  text (0.5, 0.5, plot_text (title_lines{:}), 'units', 'normalized', ...
        'horizontalalignment', 'center', 'interpreter', 'none', 'fontweight', 'bold');

  contour_handle = [];
  kinds = {-levels - 1, 'solver failed'; levels + 1, 'robustness unknown'};
  kind_handles = zeros (1, size (kinds, 1));
  for k = 1:count
    x0 = mod (k - 1, columns) * panel(1);
    y0 = size_px(2) - top - ceil (k / columns) * panel(2);
    values = result.robustness(k, :);
    values(result.failed) = NaN;
    magnitude = max (abs (values(isfinite (values))));
    if isempty (magnitude) || magnitude == 0
      magnitude = 1;
    end
    code = robustness_codes (values, result.failed, magnitude, levels);
    codes = unique (code);
    axes ('position', pixels (x0 + 80, y0 + 60, 360, panel(2) - 110));
    cells = draw_grid_map (result, code, codes, robustness_colours (codes, levels));
    for e = 1:size (kinds, 1)
      found = find (codes == kinds{e, 1}, 1);
      if ~isempty (found)
        kind_handles(e) = cells(found);
      end
    end
    line = draw_zero_contour (result, values);
    if ~isempty (line)
      contour_handle = line;
    end
    [marks, mark_labels] = mark_sweep_sets (result, searches, [], {});
    hold off;
    title (plot_text (sprintf ('%s: robustness (holds where > 0)', names{k})), 'interpreter', 'none');
    draw_colour_bar (pixels (x0 + 460, y0 + 60, 20, panel(2) - 110), magnitude, levels);
  end

  handles = marks;
  labels = mark_labels;
  if ~isempty (contour_handle)
    handles = [contour_handle, handles];
    labels = [{'robustness = 0 (the verdict changes across it)'}, labels];
  end
  shown = kind_handles ~= 0;
  handles = [handles, kind_handles(shown)];
  labels = [labels, kinds(shown, 2)'];
  draw_key (handles, labels, pixels (80, 0, size_px(1) - 80, bottom));
end

% The zero contour through the cell centres (on the log of a log axis), in
% a green that neither side of the scale nor a mark uses; empty where the
% robustness keeps one sign.
function handle = draw_zero_contour (result, values)
  handle = [];
  zero_colour = [0 0.5 0];
  on_log = strcmp (result.scale, 'log');
  x = result.axes{1};
  y = result.axes{2};
  if on_log(1)
    x = log (x);
  end
  if on_log(2)
    y = log (y);
  end
  grid_values = reshape (values, result.counts(1), result.counts(2))';
  if ~(any (grid_values(:) > 0) && any (grid_values(:) < 0))
    return;
  end
  segments = contourc (x, y, grid_values, [0 0]);
  s = 1;
  while s < size (segments, 2)
    points = segments(:, s + 1:s + segments(2, s));
    s = s + segments(2, s) + 1;
    if on_log(1)
      points(1, :) = exp (points(1, :));
    end
    if on_log(2)
      points(2, :) = exp (points(2, :));
    end
    handle = plot (points(1, :), points(2, :), '-', 'color', zero_colour, 'linewidth', 2.5);
  end
end
