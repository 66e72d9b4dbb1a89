function paramsearch_plot_convergence (result, file)
% PARAMSEARCH_PLOT_CONVERGENCE  Save a PNG of a search's progress.
%
%   paramsearch_plot_convergence (result, file)
%
%   Draws, per generation of the paramsearch RESULT, the best penalty of
%   the generation, its feasible share, and the objective: the best of the
%   generation and the best feasible one so far. A dashed line marks the
%   first generation with a feasible set. Works without a display (octave-cli
%   with gnuplot).
%
% See also PARAMSEARCH, PARAMSEARCH_PLOT_TRAJECTORY.
  who = 'paramsearch_plot_convergence';
  check_plot_arguments (result, file, who);
  h = result.history;
  [fig, close_it] = hidden_figure (900, 800);

  subplot (3, 1, 1);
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

  subplot (3, 1, 2);
  plot (h.generation, 100 * h.feasibleShare, 'o-');
  ylim ([0 100]);
  mark_first_feasible (result);
  ylabel ('feasible sets (%)');
  grid on;

  subplot (3, 1, 3);
  objective = h.bestObjective;
  so_far = h.bestFeasibleObjective;
  so_far(isinf (so_far)) = NaN;
  if all (objective(isfinite (objective)) > 0)
    semilogy (h.generation, objective, 'x', h.generation, so_far, '-', 'linewidth', 2);
  else
    plot (h.generation, objective, 'x', h.generation, so_far, '-', 'linewidth', 2);
  end
  mark_first_feasible (result);
  xlabel ('generation');
  ylabel ('objective');
  legend (with_marker ({'best of the generation', 'best feasible so far'}, result), ...
          'location', 'northeast');
  grid on;

  save_png (fig, file, who);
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
