function [fig, close_it] = draw_robustness_curves (result, names, searches, title_lines)
  % A figure of a one-parameter grid sweep's robustness: one panel per
  % formula with its robustness along the parameter (a line through the
  % sets where it is known, on a log axis for a log sweep), the zero line
  % (the verdict changes where the curve crosses it), the stretches where
  % the formula holds shaded blue, failed sets as black crosses on the zero
  % line, unknown ones as grey circles, and the reference set and SEARCHES
  % as vertical lines; the title lines above all panels.
  count = size (result.robustness, 1);
  panel = 230;
  top = 20 * (numel (title_lines) + 1) + 20;
  height = top + count * panel + 60;
  [fig, close_it] = plot_figure (1000, height);
  axes ('position', [0, 1 - top / height, 1, top / height], 'visible', 'off');
  text (0.5, 0.5, plot_text (title_lines{:}), 'units', 'normalized', ...
        'horizontalalignment', 'center', 'interpreter', 'none', 'fontweight', 'bold');
  values = result.axes{1};
  on_log = strcmp (result.scale{1}, 'log');
  edges = cell_edges (values, on_log);
  for k = 1:count
    r = result.robustness(k, :);
    r(result.failed) = NaN;
    unknown = isnan (r) & ~result.failed;
    known = r(isfinite (r));
    limits = [min([known, 0]), max([known, 0])];
    limits = limits + [-1 1] * max (diff (limits) * 0.08, max (abs (limits)) * 0.05 + eps);
    axes ('position', [0.08, (height - top - k * panel + 40) / height, 0.6, (panel - 75) / height]);
    hold on;
    xlim (edges([1 end]));
    ylim (limits);
    handles = [];
    labels = {};
    holds = result.holds(k, :) & ~result.failed;
    for run = holding_runs (holds)'
      h = plot_band (edges([run(1), run(2) + 1]), [-Inf Inf], [0.80 0.88 0.96], 0.7);
      if isempty (handles)
        handles(end + 1) = h;
        labels{end + 1} = 'formula holds';
      end
    end
    handles(end + 1) = plot (edges([1 end]), [0 0], '-', 'color', [0 0.5 0], 'linewidth', 2);
    labels{end + 1} = 'robustness = 0';
    handles(end + 1) = plot (values, r, '-', 'color', [0.1 0.1 0.1], 'linewidth', 2);
    labels{end + 1} = 'robustness';
    if any (result.failed)
      handles(end + 1) = plot (values(result.failed), zeros (1, nnz (result.failed)), 'kx', ...
                               'markersize', 9, 'linewidth', 2);
      labels{end + 1} = 'solver failed';
    end
    if any (unknown)
      handles(end + 1) = plot (values(unknown), zeros (1, nnz (unknown)), 'o', ...
                               'color', [0.55 0.55 0.55], 'markersize', 7, 'linewidth', 2);
      labels{end + 1} = 'robustness unknown';
    end
    [handles, labels] = mark_sweep_values (result, searches, limits, handles, labels);
    hold off;
    if on_log
      set (gca, 'xscale', 'log');
    end
    grid on;
    box on;
    set (gca, 'layer', 'top');
    title (plot_text (sprintf ('%s: robustness (holds where > 0)', names{k})), 'interpreter', 'none');
    ylabel ('robustness');
    if k == count
      xlabel (plot_text (result.names{1}), 'interpreter', 'none');
    end
    draw_key (handles, labels, [0.72, (height - top - k * panel + 40) / height, 0.27, (panel - 75) / height]);
  end
end

% [first last] of each run of sets in a row where the formula holds.
function runs = holding_runs (holds)
  change = diff ([false, logical(holds(:)'), false]);
  runs = [find(change == 1); find(change == -1) - 1]';
end
