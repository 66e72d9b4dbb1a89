function [handles, labels] = mark_sweep_values (result, searches, limits, handles, labels)
  % The reference set and the searches' best sets (columns of SEARCHES) as
  % vertical lines from LIMITS(1) to LIMITS(2) on a one-parameter sweep's
  % axes; their handles and labels appended for the key.
  reference = result.problem.params(result.index);
  handles(end + 1) = plot ([reference reference], limits, 'k--', 'linewidth', 2);
  labels{end + 1} = 'reference set';
  for s = 1:size (searches, 2)
    h = plot ([searches(1, s) searches(1, s)], limits, '-', 'color', [0.9 0.2 0.2], 'linewidth', 2);
    if s == 1
      handles(end + 1) = h;
      labels{end + 1} = 'best set of a search';
    end
  end
end
