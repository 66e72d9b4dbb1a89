% The comparison of paramsearch_compare at each search's default pf (the
% robustness penalty's 0.1, the verdict penalty's 0.45) over eight search
% seeds per problem rather than one: seed set s runs problem i from
% rand ('state', 1000 s + problems(i).seed), so set 1 is
% paramsearch_compare's. Per set and pooled over the 80 runs of each
% search: how many reach a feasible set within 80 generations, the median
% and the mean of the generations to the first one (a run that reaches
% none counts as 81). One seed per problem leaves a median of ten that
% moves by several generations from one seed set to the next; this shows
% by how much. Run by hand from the source tree after a build; not a test
% (about 5 minutes):
%   octave-cli --norc --no-history bench/paramsearch_compare_seeds.m
1;

function line = summary (generations)
  counted = generations(:);
  solved = nnz (~isnan (counted));
  counted(isnan (counted)) = 81;
  line = sprintf ('%3d of %-3d median %4.1f mean %5.1f', solved, numel (counted), median (counted), ...
                  mean (counted));
end

addpath (fileparts (mfilename ('fullpath')));
problems = paramsearch_built_problems ();
penalties = {'robustness', 'verdicts'};
sets = 1:8;
generations = NaN (numel (problems), numel (sets), numel (penalties));
started = tic ();
printf ('generations to the first feasible set, each search at its default pf\n');
printf ('%-9s %-38s %-38s\n', 'seed set', penalties{:});
for s = sets
  for m = 1:numel (penalties)
    for i = 1:numel (problems)
      generations(i, s, m) = paramsearch_first_feasible (problems(i), penalties{m}, [], ...
                                                         1000 * s + problems(i).seed);
    end
  end
  printf ('%-9d %-38s %-38s\n', s, summary (generations(:, s, 1)), summary (generations(:, s, 2)));
end
printf ('%-9s %-38s %-38s\n', 'pooled', summary (generations(:, :, 1)), summary (generations(:, :, 2)));
printf ('(%.0f s; a run that reaches no feasible set within 80 generations counts as 81)\n', toc (started));
