function probe_problem (problem, who)
  % One step of the model with the reference parameters, so that the model
  % build's own checks (sizes of params and x0, every formula text, the
  % simulation options) refuse a bad problem before the search spends any
  % time; then a batch of no sets, which simulates nothing and applies the
  % build's rules to the whole request, the step count included. The refusal
  % is reported under the problem field it concerns.
  fields = struct ('badParams', 'params', 'badState', 'x0', 'badSteps', 'nsteps', ...
                   'badStepLength', 'dt', 'badFormulas', 'formulas', 'badFormula', 'formulas');
  options = simulation_options (problem);
  try
    % evalc keeps the step-limit lines of this probe off the console.
    evalc (['trajverdict (problem.params, problem.x0, 1, problem.formulas, problem.dt, ' ...
           'options);']);
    trajverdict_batch (zeros (numel (problem.params), 0), problem.x0(:), problem.nsteps, ...
                       problem.formulas, problem.dt, options);
  catch err
    reason = regexprep (err.identifier, '^trajverdict(_batch)?:', '');
    text = regexprep (err.message, '^trajverdict(_batch)?: ', '');
    if isfield (fields, reason)
      error ('%s: problem.%s is refused by the model build: %s', who, fields.(reason), text);
    end
    % An option the plug-in refuses or does not know is the problem field
    % that gave it.
    named = regexp (text, '^(?:unknown )?option ''(\w+)''', 'tokens', 'once');
    if strcmp (reason, 'badOption') && ~isempty (named)
      given = find (strcmpi (named{1}, fieldnames (options)), 1);
      if ~isempty (given)
        names = fieldnames (options);
        error ('%s: problem.%s is refused by the model build: %s', who, names{given}, text);
      end
    end
    error ('%s: the model build refuses the problem: %s', who, text);
  end
end
