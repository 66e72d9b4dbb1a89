function generation = paramsearch_first_feasible (problem, penalty, pf, seed)
% PARAMSEARCH_FIRST_FEASIBLE  Generations a search takes to its first feasible set.
%
%   generation = paramsearch_first_feasible (problem, penalty, pf, seed)
%
%   Runs paramsearch on PROBLEM (one of paramsearch_problems) with PENALTY
%   ('robustness' or 'verdicts') and penrank's PF ([]: the penalty's
%   default), its other options at their defaults (mu 10, lambda 60), from
%   rand ('state', SEED), stopping at the first feasible set; GENERATION is
%   NaN when none is found within 80 generations.
%
% See also PARAMSEARCH_COMPARE, PARAMSEARCH_COMPARE_SEEDS.
  problem = rmfield (problem, {'seed', 'perturbed', 'states'});
  problem.penalty = penalty;
  options = struct ('maxGenerations', 80, 'stallGenerations', 0, 'quiet', true);
  if ~isempty (pf)
    options.pf = pf;
  end
  rand ('state', seed);
  result = paramsearch (problem, options);
  generation = result.firstFeasibleGeneration;
end
