function key = checkpoint_key (problem, options)
  % What a resumed run must share with the run that wrote the checkpoint to
  % continue it exactly: the problem (but not where its build lives) and the
  % options that steer the search. Budgets, threads, output and checkpoint
  % settings may change between sessions.
  key.problem = rmfield (problem, {'model', 'objective'});
  if isempty (problem.objective)
    key.objective = '';
  elseif ischar (problem.objective)
    key.objective = problem.objective;
  else
    key.objective = func2str (problem.objective);
  end
  for name = {'mu', 'lambda', 'pf', 'resampleTries', 'stallTolerance'}
    key.options.(name{1}) = options.(name{1});
  end
  % The robustness penalty's offspring come from the parents' centre and
  % spread, nine in ten drawn from the spread, the split and steps changed
  % while the search stalls (next_population); a checkpoint of a search
  % that drew them another way would go on another way, so it must not
  % match. load_checkpoint refuses any other entry as an earlier version.
  if strcmp (problem.penalty, 'robustness')
    key.options.offspring = 'centre and spread, nine in ten drawn, widened when stalled';
  end
end
