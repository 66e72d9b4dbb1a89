% The search guided by the robustness beside the search guided by the
% verdict count, on the problems of paramsearch_problems (ten seeded
% problems on model32 in the stl dialect, each with a known solution) with
% the same search seeds: per problem, the generations to the first
% feasible set (every formula holds), how many problems reach one within
% 80 generations, and the medians. Run by hand from the source tree after
% a build; not a test:
%   octave-cli --norc --no-history bench/paramsearch_compare.m
% Both searches are paramsearch with its default options (mu 10, lambda
% 60) but for penrank's pf, shown at 0.45 (the verdict penalty's default)
% and at 0.1 (the robustness penalty's default), and stop
% at their first feasible set; a problem not solved within 80 generations
% counts as 81 in the median. The model build is build/octave/model32.
% bench/paramsearch_compare_seeds.m runs the same at each search's default
% pf with more search seeds.
1;

function words = generation_words (generations)
  words = arrayfun (@(g) sprintf ('%d', g), generations, 'UniformOutput', false);
  words(isnan (generations)) = {'none'};
end

addpath (fileparts (mfilename ('fullpath')));
problems = paramsearch_built_problems ();
pfs = [0.45 0.1];
penalties = {'robustness', 'verdicts'};
generations = NaN (numel (problems), numel (penalties), numel (pfs));
started = tic ();
header = cellfun (@(p) sprintf ('%s, pf %g', p, pfs(1)), penalties, 'UniformOutput', false);
header = [header, cellfun(@(p) sprintf ('%s, pf %g', p, pfs(2)), penalties, 'UniformOutput', false)];
printf ('generations to the first feasible set\n%-8s %-5s %20s %20s %20s %20s\n', 'problem', 'seed', header{:});
for i = 1:numel (problems)
  for f = 1:numel (pfs)
    for m = 1:numel (penalties)
      generations(i, m, f) = paramsearch_first_feasible (problems(i), penalties{m}, pfs(f), ...
                                                          1000 + problems(i).seed);
    end
  end
  words = generation_words (reshape (generations(i, :, :), 1, []));
  printf ('%-8d %-5d %20s %20s %20s %20s\n', i, problems(i).seed, words{:});
end
solved = reshape (sum (~isnan (generations), 1), 1, []);
counted = generations;
counted(isnan (counted)) = 81;
medians = reshape (median (counted, 1), 1, []);
within = arrayfun (@(s) sprintf ('%d of %d', s, numel (problems)), solved, 'UniformOutput', false);
printf ('%-14s %20s %20s %20s %20s\n', 'within 80', within{:});
printf ('%-14s %20g %20g %20g %20g\n', 'median', medians);
printf ('(%.0f s; a problem not solved within 80 generations counts as 81 in the median)\n', toc (started));
