function [handles, labels] = mark_sweep_sets (result, searches, handles, labels)
  % The reference set and the searches' best sets (columns of SEARCHES) on
  % top of a two-parameter map; their handles and labels appended for the key.
  [reference_fill, search_fill] = sweep_mark_colours ();
  reference = result.problem.params(result.index);
  handles(end + 1) = plot (reference(1), reference(2), 'kd', 'markersize', 12, ...
                           'markerfacecolor', reference_fill, 'linewidth', 2);
  labels{end + 1} = 'reference set';
  if ~isempty (searches)
    handles(end + 1) = plot (searches(1, :), searches(2, :), 'ko', 'markersize', 10, ...
                             'markerfacecolor', search_fill, 'linewidth', 2);
    labels{end + 1} = 'best set of a search';
  end
end
