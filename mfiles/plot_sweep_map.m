function plot_sweep_map (result, file, options)
% PLOT_SWEEP_MAP  Save a PNG map of where the formulas of a sweep hold.
%
%   plot_sweep_map (result, file)
%   plot_sweep_map (result, file, options)
%
%   Draws the paramsweep RESULT:
%   - a grid of two parameters as a map: each cell coloured by which
%     formulas hold there (verdict 1; undecided counts as not holding) (one colour per combination that occurs, the
%     legend naming the formulas of each; sets whose simulation failed in
%     black), on log axes for a parameter swept on the log scale;
%   - a grid of one parameter as one strip per formula (holds, does not
%     hold, undecided, failed) along the parameter;
%   - a Latin hypercube or Halton design as a pairs plot: for every pair of
%     varied parameters, all sets in grey and the sets where every formula
%     holds (the feasible sets) in colour; histograms of the feasible
%     values of each parameter on the diagonal.
%   The reference set (problem.params) is marked with a diamond, and the
%   best sets of paramsearch results (options.searches) with circles.
%   Works without a display (octave-cli with gnuplot).
%
%   options.searches      a paramsearch result, or a cell array of them
%   options.formulaNames  short names for the formulas (cell array, one
%                         per formula; default 'formula 1', ...); the
%                         title lists each formula's text
%   options.field         what is drawn: 'verdicts' (default), or
%                         'robustness' for a sweep with a dialect that
%                         gives a degree of satisfaction ('sound', 'stl'):
%                         - a grid of two parameters: one heat map per
%                           formula on a diverging scale centred on 0
%                           (reds: fails, blues: holds, darker with the
%                           magnitude, each panel scaled to its largest
%                           one; grey: unknown; black: solver failed), its
%                           colour bar, the zero contour as a green line,
%                           and the marks as on the verdict map;
%                         - a grid of one parameter: one panel per formula
%                           with its robustness along the parameter, the
%                           zero line, the stretches where it holds shaded,
%                           failed and unknown sets marked on the zero line;
%                         - a design: the pairs plot with every set
%                           coloured by its worst formula's robustness on
%                           that scale (blue: every formula holds), and on
%                           the diagonal that robustness against each
%                           parameter
%
% See also PARAMSWEEP, PARAMSWEEP_WRITE_CSV, PLOT_FIGURE, PLOT_SAVE_PNG.
  who = 'plot_sweep_map';
  if nargin < 2
    error ('%s: usage: plot_sweep_map (result, file, options)', who);
  end
  check_sweep_result (result, who);
  check_output_file (file, 'file', 'PNG', who);
  if nargin < 3
    options = struct ();
  end
  check_fields (options, {'searches', 'formulaNames', 'field'}, {}, 'options', who);
  field = 'verdicts';
  if isfield (options, 'field')
    field = options.field;
  end
  if ~ischar (field) || ~any (strcmp (field, {'verdicts', 'robustness'}))
    error ('%s: options.field must be ''verdicts'' or ''robustness''', who);
  end
  if strcmp (field, 'robustness') && ~isfield (result, 'robustness')
    error ('%s: options.field ''robustness'': this sweep holds no robustness (its dialect gives verdicts only)', who);
  end
  formula_count = size (result.verdicts, 1);
  names = arrayfun (@(k) sprintf ('formula %d', k), 1:formula_count, 'UniformOutput', false);
  if isfield (options, 'formulaNames')
    if ~iscellstr (options.formulaNames) || numel (options.formulaNames) ~= formula_count
      error ('%s: options.formulaNames must be a cell array of %d names, one per formula', ...
             who, formula_count);
    end
    names = options.formulaNames(:)';
  end
  searches = search_marks (options, result, who);
  holds = result.verdicts == 1 & repmat (~result.failed(:)', formula_count, 1);
  title_lines = [{sprintf('%s: %d parameter sets (%s)', result.model, size (result.values, 2), ...
                          design_words (result))}, ...
                 arrayfun(@(k) sprintf ('%s: %s', names{k}, result.formulas{k}), 1:formula_count, ...
                          'UniformOutput', false)];

  k = numel (result.index);
  if strcmp (field, 'robustness') && strcmp (result.method, 'grid') && k == 2
    [fig, close_it] = draw_robustness_maps (result, names, searches, title_lines);
  elseif strcmp (field, 'robustness') && strcmp (result.method, 'grid')
    [fig, close_it] = draw_robustness_curves (result, names, searches, title_lines);
  elseif strcmp (result.method, 'grid') && k == 2
    [fig, close_it] = plot_figure (1100, 700 + 16 * formula_count);
    draw_map (result, holds, names, searches);
    title (plot_text (title_lines{:}), 'interpreter', 'none');
  elseif strcmp (result.method, 'grid')
    [fig, close_it] = plot_figure (900, 220 + 60 * formula_count);
    draw_strips (result, holds, names, searches);
    title (plot_text (title_lines{:}), 'interpreter', 'none');
  else
    width = min (1400, 260 * k + 120);
    top = 20 * (numel (title_lines) + 1 + 2 * strcmp (field, 'robustness')) + 20;
    worst = [];
    if strcmp (field, 'robustness')
      worst = min (result.robustness, [], 1);
      worst(any (isnan (result.robustness), 1)) = NaN;
      width = width + 110;
    end
    [fig, close_it] = plot_figure (width, width + top);
    draw_pairs (result, all (holds, 1), worst, searches, title_lines, top / (width + top));
  end
  plot_save_png (fig, file, who);
end

function marks = search_marks (options, result, who)
  marks = zeros (numel (result.index), 0);
  if ~isfield (options, 'searches')
    return;
  end
  searches = options.searches;
  if isstruct (searches)
    searches = num2cell (searches);
  end
  if ~iscell (searches)
    error ('%s: options.searches must be a paramsearch result or a cell array of them', who);
  end
  for s = 1:numel (searches)
    found = searches{s};
    if ~isstruct (found) || ~isfield (found, 'params') || ~isnumeric (found.params) ...
       || numel (found.params) < max (result.index)
      error ('%s: options.searches{%d} is not a paramsearch result of this model', who, s);
    end
    marks(:, end + 1) = found.params(result.index);
  end
end

function words = design_words (result)
  scales = strjoin (cellfun (@(n, s) sprintf ('%s %s', n, s), result.names, result.scale, ...
                             'UniformOutput', false), ', ');
  if strcmp (result.method, 'grid')
    words = sprintf ('grid %s; %s', strjoin (arrayfun (@num2str, result.counts, ...
                                                        'UniformOutput', false), ' x '), scales);
  else
    words = sprintf ('%s design; %s', result.method, scales);
  end
end

function draw_map (result, holds, names, searches)
  % One code per set: 1 + the formulas that hold as bits, 0 for failed sets.
  code = 1 + (2 .^ (0:size (holds, 1) - 1)) * holds;
  code(result.failed) = 0;
  codes = unique (code);
  handles = draw_grid_map (result, code, codes, combination_colours (codes, size (holds, 1)));
  labels = arrayfun (@(c) combination_words (c, names), codes, 'UniformOutput', false);
  [handles, labels] = mark_sweep_sets (result, searches, handles, labels);
  hold off;
  set (gca, 'position', [0.07, 0.09, 0.44, 0.76]);
  % gnuplot's own legend outside the axes takes the map's room, and long
  % entries run over it.
  draw_key (handles, labels, [0.54, 0.09, 0.45, 0.76]);
end

% Grey where nothing holds, black where the solver failed, the palette for
% the other combinations (the same combination, the same colour).
function colours = combination_colours (codes, formula_count)
  palette = plot_colours (2 ^ formula_count);
  colours = zeros (numel (codes), 3);
  for c = 1:numel (codes)
    if codes(c) == 0
      colours(c, :) = [0 0 0];
    elseif codes(c) == 1
      colours(c, :) = [0.86 0.86 0.86];
    else
      colours(c, :) = palette(codes(c) - 1, :);
    end
  end
end

function words = combination_words (code, names)
  if code == 0
    words = 'solver failed';
    return;
  end
  held = find (bitand (code - 1, 2 .^ (0:numel (names) - 1)));
  if isempty (held)
    words = 'no formula holds';
  elseif numel (held) == numel (names) && numel (names) > 1
    words = 'all formulas hold';
  else
    verb = {'holds', 'hold'};
    words = sprintf ('%s %s', strjoin (names(held), ' and '), verb{1 + (numel (held) > 1)});
  end
end

% One parameter: a strip per formula, holds / does not / undecided / failed.
function draw_strips (result, holds, names, searches)
  values = result.axes{1};
  on_log = strcmp (result.scale{1}, 'log');
  edges = cell_edges (values, on_log);
  state = 2 * holds + 1 * (result.verdicts == 0);     % 2 holds, 1 false, 0 undecided
  state(:, result.failed) = 3;
  colours = [0.86 0.86 0.86; 0.95 0.6 0.55; 0.3 0.7 0.4; 0 0 0];
  words = {'undecided', 'does not hold', 'holds', 'solver failed'};
  hold on;
  handles = [];
  labels = {};
  for s = 0:3
    [f, j] = find (state == s);
    if isempty (f)
      continue;
    end
    f = f(:)';
    j = j(:)';
    x = [edges(j); edges(j + 1); edges(j + 1); edges(j)];
    y = [f - 0.4; f - 0.4; f + 0.4; f + 0.4];
    % (As face colour: with three cells patch would read the RGB triple as
    % one colour index per cell.)
    handles(end + 1) = patch ('xdata', x, 'ydata', y, 'facecolor', colours(s + 1, :), ...
                              'edgecolor', 'none', 'linestyle', 'none');
    labels{end + 1} = words{s + 1};
  end
  [handles, labels] = mark_sweep_values (result, searches, [0.5, size(holds, 1) + 0.5], handles, labels);
  hold off;
  xlim (edges([1 end]));
  ylim ([0.5, size(holds, 1) + 0.5]);
  if on_log
    set (gca, 'xscale', 'log');
  end
  set (gca, 'ytick', 1:size (holds, 1), 'yticklabel', cellfun (@plot_text, names, 'UniformOutput', false), ...
           'ydir', 'reverse');
  xlabel (plot_text (result.names{1}), 'interpreter', 'none');
  entries = legend (handles, labels, 'location', 'eastoutside');
  set (entries, 'interpreter', 'none');
end

% Every pair of varied parameters: all sets in grey, feasible ones in
% colour; or, with WORST (the worst formula's robustness of each set), every
% set on the diverging robustness scale, the diagonal showing WORST against
% each parameter, and a colour bar on the right.
function draw_pairs (result, feasible, worst, searches, title_lines, top)
  k = numel (result.index);
  by_robustness = ~isempty (worst);
  % The title above all panels, in an axes of its own without a frame.
  axes ('position', [0 1 - top 1 top], 'visible', 'off');
  if by_robustness
    legend_line = {'colour: the worst formula''s robustness (blue: every formula holds, red: some fails,', ...
                   'grey: unknown, black: solver failed); diamond: reference set'};
  else
    legend_line = {sprintf('coloured: the %d sets where every formula holds; diamond: reference set', ...
                           nnz (feasible))};
  end
  text (0.5, 0.5, plot_text (title_lines{:}, legend_line{:}), ...
        'units', 'normalized', 'horizontalalignment', 'center', 'interpreter', 'none', ...
        'fontweight', 'bold');
  levels = 8;
  room = 1;
  if by_robustness
    magnitude = max ([abs(worst(isfinite (worst))), 0]);
    if magnitude == 0
      magnitude = 1;
    end
    code = robustness_codes (worst, result.failed, magnitude, levels);
    room = 0.9;
    draw_colour_bar ([0.925, 0.1 * (1 - top), 0.012, 0.8 * (1 - top)], magnitude, levels);
  end
  cell_size = 0.9 * room / k;
  on_log = strcmp (result.scale, 'log');
  colour = plot_colours (1);
  reference = result.problem.params(result.index);
  [reference_fill, search_fill] = sweep_mark_colours ();
  for a = 1:k
    for b = 1:k
      axes ('position', [0.1 + (a - 1) * cell_size, (1 - top) * (1 - b * cell_size + 0.08 * cell_size), ...
                         0.8 * cell_size, 0.8 * cell_size * (1 - top)]);
      if a == b && by_robustness
        draw_worst_robustness (result.values(a, :), worst, code, levels, on_log(a));
      elseif a == b
        draw_feasible_histogram (result.values(a, :), feasible, on_log(a), colour);
      else
        hold on;
        if by_robustness
          draw_coded_points (result.values(a, :), result.values(b, :), code, levels);
        else
          plot (result.values(a, ~feasible), result.values(b, ~feasible), '.', ...
                'color', [0.75 0.75 0.75], 'markersize', 4);
          plot (result.values(a, feasible), result.values(b, feasible), '.', 'color', colour, ...
                'markersize', 7);
        end
        plot (reference(a), reference(b), 'kd', 'markersize', 9, 'markerfacecolor', reference_fill, ...
              'linewidth', 2);
        if ~isempty (searches)
          plot (searches(a, :), searches(b, :), 'ko', 'markersize', 8, ...
                'markerfacecolor', search_fill, 'linewidth', 2);
        end
        hold off;
        xlim (range_of (result.values(a, :)));
        ylim (range_of (result.values(b, :)));
        if on_log(a)
          set (gca, 'xscale', 'log');
        end
        if on_log(b)
          set (gca, 'yscale', 'log');
        end
        box on;
      end
      if b == k
        xlabel (plot_text (result.names{a}), 'interpreter', 'none');
      end
      if a == b && by_robustness
        if a == 1
          ylabel ('worst robustness');
        end
      elseif a == b
        ylabel ('feasible sets');
      elseif a == 1
        ylabel (plot_text (result.names{b}), 'interpreter', 'none');
      elseif b == 1 && a == k
        % The first row starts with a histogram: its name goes on the right.
        set (gca, 'yaxislocation', 'right');
        ylabel (plot_text (result.names{b}), 'interpreter', 'none');
      end
    end
  end
end

% Points in the colour of their robustness level, the strongest last so
% that they lie on top.
function draw_coded_points (x, y, code, levels)
  codes = unique (code);
  [~, order] = sort (abs (codes));
  colours = robustness_colours (codes, levels);
  for c = order(:)'
    chosen = code == codes(c);
    plot (x(chosen), y(chosen), '.', 'color', colours(c, :), 'markersize', 7);
  end
end

% The worst robustness of every set against one parameter, with the zero
% line; unknown and failed sets on the zero line.
function draw_worst_robustness (values, worst, code, levels, on_log)
  hold on;
  known = isfinite (worst);
  shown = worst;
  shown(~known) = 0;
  limits = [min([shown, 0]), max([shown, 0])];
  limits = limits + [-1 1] * max (diff (limits) * 0.08, eps);
  plot (range_of (values), [0 0], '-', 'color', [0 0.5 0], 'linewidth', 1.5);
  draw_coded_points (values, shown, code, levels);
  hold off;
  xlim (range_of (values));
  ylim (limits);
  if on_log
    set (gca, 'xscale', 'log');
  end
  box on;
end

function draw_feasible_histogram (values, feasible, on_log, colour)
  limits = range_of (values);
  if on_log
    edges = exp (linspace (log (limits(1)), log (limits(2)), 21));
  else
    edges = linspace (limits(1), limits(2), 21);
  end
  counts = histc (values(feasible), edges);
  counts = counts(1:end - 1);
  hold on;
  for c = find (counts(:)' > 0)
    patch ([edges(c) edges(c + 1) edges(c + 1) edges(c)], [0 0 counts(c) counts(c)], colour, ...
           'edgecolor', 'none', 'linestyle', 'none');
  end
  hold off;
  xlim (limits);
  ylim ([0, max([counts(:); 1]) * 1.1]);
  if on_log
    set (gca, 'xscale', 'log');
  end
  box on;
end

function limits = range_of (values)
  limits = [min(values), max(values)];
  if limits(1) == limits(2)
    limits = limits + [-1 1] * max (abs (limits(1)) * 0.1, 1);
  end
end
