function paramsearch_plot_trajectory (result, file, options)
% PARAMSEARCH_PLOT_TRAJECTORY  Save a PNG of the best set's trajectory.
%
%   paramsearch_plot_trajectory (result, file)
%   paramsearch_plot_trajectory (result, file, options)
%
%   Simulates the best parameter set of the paramsearch RESULT and the
%   reference set (problem.params) over all problem.nsteps steps and draws,
%   for every state the formulas mention, both trajectories on the time
%   axis, each proposition's band [lo, hi] of that state as a shaded strip,
%   and each operator bound of the formulas that mention it (F{k}, G{k},
%   I{k}) as a dotted line at the time step k reads: step 1 and step 2 read
%   the initial state (time 0), step k > 1 the state at time (k - 2) * dt.
%   Works without a display (octave-cli with gnuplot).
%
%   options.stateNames  cell array of state names (default: x1, x2, ...)
%   options.timeUnit    unit of the time axis (default 's')
%
% See also PARAMSEARCH, PARAMSEARCH_PLOT_CONVERGENCE.
  who = 'paramsearch_plot_trajectory';
  check_plot_arguments (result, file, who);
  if nargin < 3
    options = struct ();
  end
  check_fields (options, {'stateNames', 'timeUnit'}, {}, 'options', who);
  if ~isfield (options, 'timeUnit')
    options.timeUnit = 's';
  end
  problem = result.problem;
  [atoms, bounds] = formula_marks (problem.formulas);
  states = unique ([atoms.state]);
  if ~isfield (options, 'stateNames')
    options.stateNames = arrayfun (@(i) sprintf ('x%d', i), 1:numel (problem.x0), ...
                                   'UniformOutput', false);
  end

  restore = use_model_build (problem.model, who);
  [best_times, best] = full_trajectory (problem, result.params);
  [reference_times, reference] = full_trajectory (problem, problem.params);
  clear restore;

  [fig, close_it] = hidden_figure (900, 260 * numel (states) + 60);
  bands_drawn = 0;  % each band gets the next colour, across all panels
  for s = 1:numel (states)
    subplot (numel (states), 1, s);
    state = states(s);
    on_state = atoms([atoms.state] == state);
    hold on;
    values = [best(state, :), reference(state, :)];
    top = max ([values, [on_state.low], [on_state.high]]) * 1.1 + eps;
    bottom = min ([values, [on_state.low], 0]);
    span = [0, max([best_times, reference_times])];
    [band_handles, band_names] = draw_bands (on_state, span, bottom, top, bands_drawn);
    bands_drawn = bands_drawn + numel (band_handles);
    lines = [plot(reference_times, reference(state, :), '--', 'color', [0.4 0.4 0.4], 'linewidth', 2), ...
             plot(best_times, best(state, :), '-', 'color', [0 0.3 0.8], 'linewidth', 2)];
    draw_bounds (bounds(ismember ([bounds.formula], [on_state.formula])), problem.dt, bottom, top);
    hold off;
    xlim (span);
    ylim ([bottom top]);
    grid on;
    ylabel (options.stateNames{state});
    title (sprintf ('%s in formula %s', options.stateNames{state}, ...
                    strjoin (arrayfun (@num2str, unique ([on_state.formula]), ...
                                       'UniformOutput', false), ', ')));
    legend ([lines, band_handles], [{'reference parameters', 'best set found'}, band_names], ...
            'location', 'eastoutside');
  end
  xlabel (sprintf ('time (%s)', options.timeUnit));
  save_png (fig, file, who);
end

% The trajectory over every step up to nsteps: a formula that is true at
% every step but decided only at the last keeps the simulation going after
% the problem's own formulas are decided.
function [times, trajectory] = full_trajectory (problem, params)
  horizon = sprintf ('G{%d}(([1,0,-1])|(![1,0,-1]))', problem.nsteps);
  [~, details] = trajverdict (params, problem.x0, problem.nsteps, ...
                              [problem.formulas, {horizon}], problem.dt, struct ('quiet', true));
  times = details.times;
  trajectory = details.trajectory;
end

function [handles, names] = draw_bands (atoms, span, bottom, top, colours_used)
  colours = [1 0.85 0.6; 0.7 0.9 0.7; 0.85 0.75 0.95; 0.95 0.7 0.7; 0.7 0.85 0.95; 0.9 0.9 0.6];
  handles = [];
  names = {};
  seen = zeros (0, 2);
  for a = 1:numel (atoms)
    low = max (atoms(a).low, bottom);
    high = atoms(a).high;
    label = sprintf ('band [%g, %g]', atoms(a).low, high);
    if high == -1
      high = top;
      label = sprintf ('band [%g, inf)', atoms(a).low);
    end
    if any (seen(:, 1) == atoms(a).low & seen(:, 2) == atoms(a).high)
      continue;
    end
    seen(end + 1, :) = [atoms(a).low, atoms(a).high];
    colour = colours(mod (colours_used + size (seen, 1) - 1, size (colours, 1)) + 1, :);
    handles(end + 1) = patch ([span(1) span(2) span(2) span(1)], [low low high high], colour, ...
                              'edgecolor', 'none');
    names{end + 1} = sprintf ('%s (formula %d)', label, atoms(a).formula);
  end
end

function draw_bounds (bounds, dt, bottom, top)
  [~, first] = unique ({bounds.text});
  bounds = bounds(sort (first));
  for b = 1:numel (bounds)
    t = max (bounds(b).step - 2, 0) * dt;
    plot ([t t], [bottom top], ':', 'color', [0.6 0 0], 'linewidth', 1.5);
    text (t, top, sprintf (' %s', bounds(b).text), 'verticalalignment', 'top', ...
          'color', [0.6 0 0], 'interpreter', 'none');
  end
end
