function paramsearch_plot_trajectory (result, file, options)
% PARAMSEARCH_PLOT_TRAJECTORY  Save a PNG of the best set's trajectory.
%
%   paramsearch_plot_trajectory (result, file)
%   paramsearch_plot_trajectory (result, file, options)
%
%   Simulates the best parameter set of the paramsearch RESULT and the
%   reference set (problem.params) over all problem.nsteps steps and draws
%   one panel per state: both trajectories on the time axis, and what the
%   formulas ask of that state, read as the problem's dialect reads them:
%   - each proposition's band [lo, hi] as a translucent strip, the widest
%     first; a band reaching past the visible values (hi = -1 or Inf, or a
%     far-off cap) ends at the axis edge, so the y-range follows the
%     trajectories and the band limits near them;
%   - each bound F{k}, G{k}, U{k} as a dotted line at the time step k reads,
%     each window F{a,b}, G{a,b}, U{a,b} (sound dialect) as a grey span from
%     step a to step b, and each I{k} as a dotted line; three or more I{k} at
%     steps close together (at most a hundredth of the last one apart)
%     become one span, labelled with its first and last step.
%   - in the stl dialect, what its parser reads (see trajformula's
%     outline): a band for each comparison of one state with a constant
%     (prefixed "not" under an odd number of not), and for each always,
%     eventually and until a grey span over the model times it reads when
%     the formula is read at time 0 (nested windows add up; a window to the
%     end of the run reaches the axis edge); a panel for every state a
%     formula reads, also in comparisons of expressions (PX > 2*PY).
%   Step 1 and step 2 read the initial state (time 0), step k > 1 the
%   state at time (k - 2) * dt; the stl dialect's sample k is the state at
%   time k * dt. Each panel's title gives the verdict of
%   every formula that reads the state, for the reference and the best set,
%   and in the sound and stl dialects its robustness (to three digits; positive:
%   holds with room to spare, negative: fails).
%   States in formulas may be given by index or by name. Works without a
%   display (octave-cli with gnuplot).
%
%   options.states      which states get a panel: 'formulas' (default: those
%                       the formulas read), 'all', or the states' names
%                       (cell array) or indexes
%   options.stateNames  names to show (default: the model's, from
%                       trajverdict ('info'))
%   options.timeUnit    unit of the time axis (default: the model's time
%                       unit when it has one; the axis says "time" without)
%
% See also PARAMSEARCH, PARAMSEARCH_PLOT_CONVERGENCE, PLOT_BAND.
  who = 'paramsearch_plot_trajectory';
  if nargin < 2
    error ('%s: usage: paramsearch_plot_trajectory (result, file, options)', who);
  end
  check_plot_arguments (result, file, who);
  if nargin < 3
    options = struct ();
  end
  check_fields (options, {'states', 'stateNames', 'timeUnit'}, {}, 'options', who);
  problem = result.problem;
  logic = 'specified';
  if isfield (problem, 'logic')
    logic = problem.logic;
  end

  restore = use_model_build (problem.model, who);
  info = model_info (who);
  names = state_names (options, info, who);
  [atoms, marks, reads] = formula_marks (problem.formulas, info.state_names, logic, problem.dt, who);
  states = panel_states (options, reads, info.state_names, who);
  best = full_trajectory (problem, result.params, logic);
  reference = full_trajectory (problem, problem.params, logic);
  clear restore;
  time_label = info.time_label;
  if isfield (options, 'timeUnit')
    if ~ischar (options.timeUnit) || size (options.timeUnit, 1) > 1
      error ('%s: options.timeUnit must be text', who);
    end
    time_label = sprintf ('time (%s)', options.timeUnit);
  end

  [fig, close_it] = plot_figure (900, 260 * numel (states) + 60);
  span = [0, max([best.times, reference.times, problem.dt])];
  colours = plot_colours (numel (atoms), 'light');
  for s = 1:numel (states)
    subplot (numel (states), 1, s);
    state = states(s);
    banded = [atoms.state] == state;
    formulas = unique (reads(reads(:, 1) == state, 2))';
    values = [best.trajectory(state, :), reference.trajectory(state, :)];
    limits = value_range (values, atoms(banded));
    hold on;
    xlim (span);
    ylim (limits);
    [span_handles, span_names] = draw_time_marks (marks(ismember ([marks.formula], formulas)), problem.dt);
    [band_handles, band_names] = draw_bands (atoms, find (banded), colours, names{state});
    lines = [plot(reference.times, reference.trajectory(state, :), '--', 'color', [0.4 0.4 0.4], ...
                  'linewidth', 2), ...
             plot(best.times, best.trajectory(state, :), '-', 'color', [0 0.3 0.8], 'linewidth', 2)];
    hold off;
    xlim (span);
    ylim (limits);
    grid on;
    set (gca, 'layer', 'top');
    ylabel (plot_text (names{state}), 'interpreter', 'none');
    title (panel_title (names{state}, formulas, reference, best), 'interpreter', 'none');
    entries = legend ([lines, band_handles, span_handles], ...
                      cellfun (@plot_text, [{'reference parameters', 'best set found'}, ...
                                            band_names, span_names], 'UniformOutput', false), ...
                      'location', 'eastoutside');
    set (entries, 'interpreter', 'none');
    % The same plot area in every panel, whatever its legend's width.
    set (gca, 'position', [0.08, 1 - s / numel(states) + 0.16 / numel(states), ...
                           0.55, 0.62 / numel(states)]);
  end
  xlabel (plot_text (time_label), 'interpreter', 'none');
  plot_save_png (fig, file, who);
end

function names = state_names (options, info, who)
  names = info.state_names;
  if isfield (options, 'stateNames')
    given = options.stateNames;
    if ~iscellstr (given) || numel (given) ~= numel (names)
      error ('%s: options.stateNames must be a cell array of %d names, one per state', ...
             who, numel (names));
    end
    names = given(:)';
  end
end

function states = panel_states (options, reads, model_names, who)
  if ~isfield (options, 'states') || isequal (options.states, 'formulas')
    states = unique (reads(:, 1))';
    if isempty (states)
      error ('%s: no formula reads a state; ask for options.states = ''all'' or name them', who);
    end
    return;
  end
  if isequal (options.states, 'all')
    states = 1:numel (model_names);
  else
    states = named_indexes (options.states, model_names, 'options.states', 'states', who);
  end
  states = unique (states, 'stable');
end

% The run over every step up to nsteps: a formula that is true at every step
% but decided only at the last keeps the simulation going after the
% problem's own formulas are decided.
function run = full_trajectory (problem, params, logic)
  horizon = sprintf ('G{%d}(([1,0,-1])|(!([1,0,-1])))', problem.nsteps);
  if strcmp (logic, 'stl')
    horizon = 'always (x[1] >= 0 or not (x[1] >= 0))';
  end
  [V, details] = trajverdict (params, problem.x0, problem.nsteps, ...
                              [problem.formulas, {horizon}], problem.dt, ...
                              simulation_options (setfield (problem, 'logic', logic)));
  run = struct ('times', details.times, 'trajectory', details.trajectory, ...
                'verdicts', V(1:end - 1), 'robustness', []);
  if isfield (details, 'robustness')
    run.robustness = details.robustness(1:end - 1);
  end
end

% The values the trajectories take, widened to the band limits near them
% (within one trajectory range) and to the near edge of a band they never
% reach, so that a far cap or an open end does not flatten the picture.
function limits = value_range (values, atoms)
  low = min (values);
  high = max (values);
  reach = max (high - low, max (abs ([low high])) * 0.1 + eps);
  for a = 1:numel (atoms)
    edges = [atoms(a).low, atoms(a).high];
    edges = edges(isfinite (edges) & edges >= low - reach & edges <= high + reach);
    if atoms(a).high < low && isfinite (atoms(a).high)
      edges(end + 1) = atoms(a).high;
    elseif atoms(a).low > high && isfinite (atoms(a).low)
      edges(end + 1) = atoms(a).low;
    end
    low = min ([low, edges]);
    high = max ([high, edges]);
  end
  margin = max (high - low, eps) * 0.08;
  limits = [low - margin, high + margin];
end

% The bands of the propositions CHOSEN (indexes into ATOMS), widest first so
% that narrow ones lie on top; one colour per proposition of the problem.
function [handles, names] = draw_bands (atoms, chosen, colours, state_name)
  limits = ylim ();
  visible = arrayfun (@(a) min (a.high, limits(2)) - max (a.low, limits(1)), atoms(chosen));
  [~, order] = sort (visible, 'descend');
  handles = [];
  names = {};
  seen = zeros (0, 2);
  for a = chosen(order)
    band = [atoms(a).low, atoms(a).high];
    if any (seen(:, 1) == band(1) & seen(:, 2) == band(2))
      continue;
    end
    seen(end + 1, :) = band;
    handles(end + 1) = plot_band ([-Inf Inf], band, colours(a, :));
    names{end + 1} = sprintf ('%s (formula %d)', band_text (state_name, band, atoms(a).negated), ...
                              atoms(a).formula);
  end
end

function text = band_text (name, band, negated)
  if isinf (band(2))
    text = sprintf ('%s >= %g', name, band(1));
  elseif isinf (band(1))
    text = sprintf ('%s <= %g', name, band(2));
  else
    text = sprintf ('%g <= %s <= %g', band(1), name, band(2));
  end
  if negated
    text = sprintf ('not %s', text);
  end
end

% Bounds as dotted lines, windows and runs of single steps as grey spans;
% labels at the top edge while there are few enough to read.
function [handles, names] = draw_time_marks (marks, dt)
  step_time = @(k) max (k - 2, 0) * dt;
  [~, first] = unique ({marks.text});
  marks = marks(sort (first));
  spans = marks(strcmp ({marks.kind}, 'window'));
  for w = 1:numel (spans)
    spans(w).first = step_time (spans(w).first);
    spans(w).last = step_time (spans(w).last);
  end
  spans = [spans, marks(strcmp ({marks.kind}, 'span'))];
  lines = marks(strcmp ({marks.kind}, 'bound'));
  steps = marks(strcmp ({marks.kind}, 'step'));
  runs = close_runs ([steps.first]);
  for r = 1:size (runs, 1)
    if runs(r, 1) == runs(r, 2)
      lines(end + 1) = steps([steps.first] == runs(r, 1));
    else
      spans(end + 1) = struct ('kind', 'window', 'first', step_time (runs(r, 1)), ...
                               'last', step_time (runs(r, 2)), ...
                               'text', sprintf ('I{%d} .. I{%d} (%d steps)', runs(r, :)), ...
                               'formula', 0);
    end
  end
  handles = [];
  names = {};
  for w = 1:numel (spans)
    handles(end + 1) = plot_band ([spans(w).first, spans(w).last], [-Inf Inf], [0.5 0.4 0.6], 0.18);
    names{end + 1} = span_name (spans(w));
  end
  limits = ylim ();
  for b = 1:numel (lines)
    t = step_time (lines(b).first);
    plot ([t t], limits, ':', 'color', [0.6 0 0], 'linewidth', 1.5);
    if numel (lines) <= 12
      text (t, limits(2), plot_text (sprintf (' %s', lines(b).text)), 'verticalalignment', 'top', ...
            'color', [0.6 0 0], 'interpreter', 'none');
    end
  end
end

function name = span_name (span)
  if strcmp (span.kind, 'span')
    name = sprintf ('times %s reads', span.text);
  else
    name = sprintf ('steps of %s', span.text);
  end
end

% Runs of close steps in a row of whole numbers, as [first last count]
% rows: steps at most GAP apart belong to one run (GAP is one step, or a
% hundredth of the last step, whichever is more: marks closer than that
% would merge into a hatch). A run of fewer than three is split into single
% steps.
function runs = close_runs (steps)
  runs = zeros (0, 3);
  steps = unique (steps);
  if isempty (steps)
    return;
  end
  gap = max (1, floor (steps(end) / 100));
  breaks = [0, find(diff (steps) > gap), numel(steps)];
  for r = 1:numel (breaks) - 1
    part = steps(breaks(r) + 1:breaks(r + 1));
    if numel (part) >= 3
      runs(end + 1, :) = [part(1), part(end), numel(part)];
    else
      runs = [runs; [part(:), part(:), ones(numel (part), 1)]];
    end
  end
end

% The verdicts of the runs REFERENCE and BEST, with their robustness when
% the dialect gives one.
function text = panel_title (name, formulas, reference, best)
  if isempty (formulas)
    text = plot_text (name, 'no formula reads it');
    return;
  end
  parts = arrayfun (@(k) sprintf ('formula %d: reference %s, best set %s', k, ...
                                  run_verdict (reference, k, 'robustness '), run_verdict (best, k, '')), ...
                    formulas, 'UniformOutput', false);
  text = plot_text (name, parts{:});
end

function words = run_verdict (run, k, label)
  words = verdict_word (run.verdicts(k));
  if isempty (run.robustness)
    return;
  end
  value = sprintf ('%.3g', run.robustness(k));
  if isnan (run.robustness(k))
    value = 'unknown';
  end
  words = sprintf ('%s (%s%s)', words, label, value);
end
