function paramsearch_plot_convergence (result, file)
% PARAMSEARCH_PLOT_CONVERGENCE  Save a PNG of a search's progress.
%
%   paramsearch_plot_convergence (result, file)
%
%   Draws, per generation of the paramsearch RESULT, the best penalty of
%   the generation, its feasible share, and the objective: the best of the
%   generation and the best feasible one so far. A dashed line marks the
%   first generation with a feasible set. A fourth panel shows the
%   parameters that moved: each free parameter's value in the best set so
%   far (as the result's best: lowest penalty, then lowest objective) as a
%   ratio to its reference value (problem.params), on a log axis, for the
%   eight that moved furthest, named as the model names them.
%   Works without a display (octave-cli with gnuplot).
%
% See also PARAMSEARCH, PARAMSEARCH_PLOT_TRAJECTORY.
  who = 'paramsearch_plot_convergence';
  check_plot_arguments (result, file, who);
  h = result.history;
  if isempty (h.generation)
    error ('%s: result holds no generation to draw', who);
  end
  restore = use_model_build (result.problem.model, who);
  info = model_info (who);
  clear restore;
  [fig, close_it] = plot_figure (900, 1060);

  panel (1);
  stairs (h.generation, h.bestPenalty, 'linewidth', 2);
  % Room below 0, so that a penalty of 0 does not hide in the axis, and
  % above the curve for the legend.
  ylim ([-0.05, 1.3] * max ([1; h.bestPenalty]));
  mark_first_feasible (result);
  ylabel ('best penalty');
  title (sprintf ('paramsearch: %d generations, %d evaluations, stopped: %s', ...
                  result.generations, result.evaluations, result.stopReason));
  legend (with_marker ({'best of the generation'}, result), 'location', 'northeast');
  grid on;

  panel (2);
  plot (h.generation, 100 * h.feasibleShare, 'o-');
  ylim ([0 100]);
  mark_first_feasible (result);
  ylabel ('feasible sets (%)');
  grid on;

  panel (3);
  objective = h.bestObjective;
  so_far = h.bestFeasibleObjective;
  so_far(isinf (so_far)) = NaN;
  if all (objective(isfinite (objective)) > 0)
    semilogy (h.generation, objective, 'x', h.generation, so_far, '-', 'linewidth', 2);
  else
    plot (h.generation, objective, 'x', h.generation, so_far, '-', 'linewidth', 2);
  end
  mark_first_feasible (result);
  ylabel ('objective');
  legend (with_marker ({'best of the generation', 'best feasible so far'}, result), ...
          'location', 'northeast');
  grid on;

  panel (4);
  draw_moved_parameters (result, info.param_names);
  xlabel ('generation');

  plot_save_png (fig, file, who);
end

% One of the four panels, all of the same width so that the generations
% line up, with room on the right for the parameters' names.
function panel (k)
  axes ('position', [0.1, 1 - k * 0.245 + 0.035, 0.76, 0.17]);
end

% The ratios to the reference of the free parameters in the best set so far
% (lowest penalty, then lowest objective, as the result's best), for the
% eight that moved furthest on the log scale.
function draw_moved_parameters (result, param_names)
  h = result.history;
  problem = result.problem;
  free = problem.free(problem.params(problem.free) ~= 0);
  if ~isfield (h, 'bestParams') || size (h.bestParams, 1) ~= numel (h.generation) || isempty (free)
    text (0.5, 0.5, 'no parameter history in this result', 'units', 'normalized', ...
          'horizontalalignment', 'center');
    axis off;
    return;
  end
  so_far = best_so_far (h);
  ratio = h.bestParams(so_far, free) ./ repmat (problem.params(free)', numel (h.generation), 1);
  excursion = max (abs (log (abs (ratio))), [], 1);
  [excursion, order] = sort (excursion, 'descend');
  shown = order(excursion > 1e-3);
  shown = shown(1:min (8, end));
  if isempty (shown)
    text (0.5, 0.5, 'no free parameter moved from its reference value', 'units', 'normalized', ...
          'horizontalalignment', 'center');
    axis off;
    return;
  end
  colours = plot_colours (numel (shown));
  lines = zeros (1, numel (shown));
  hold on;
  for k = 1:numel (shown)
    lines(k) = stairs (h.generation, abs (ratio(:, shown(k))), '-', 'color', colours(k, :), ...
                       'linewidth', 2);
  end
  plot (h.generation([1 end]), [1 1], 'k:');
  hold off;
  set (gca, 'yscale', 'log');
  grid on;
  ylabel ('value / reference');
  position = get (gca, 'position');
  draw_key (lines, param_names(free(shown)), [0.875, position(2), 0.12, position(4)]);
  title (sprintf ('the %d free parameters that moved most, in the best set so far', numel (shown)));
end

% For each generation, the generation whose best set is the best so far.
function so_far = best_so_far (h)
  so_far = ones (numel (h.generation), 1);
  for g = 2:numel (h.generation)
    previous = so_far(g - 1);
    better = h.bestPenalty(g) < h.bestPenalty(previous) ...
             || (h.bestPenalty(g) == h.bestPenalty(previous) ...
                 && h.bestObjective(g) < h.bestObjective(previous));
    so_far(g) = previous + (g - previous) * better;
  end
end

function mark_first_feasible (result)
  if isnan (result.firstFeasibleGeneration)
    return;
  end
  hold on;
  limits = ylim ();
  plot ([1 1] * result.firstFeasibleGeneration, limits, 'k--');
  ylim (limits);
  hold off;
end

function names = with_marker (names, result)
  if ~isnan (result.firstFeasibleGeneration)
    names{end + 1} = 'first feasible set';
  end
end
