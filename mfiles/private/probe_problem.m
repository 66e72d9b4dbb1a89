function probe_problem (problem, who)
  % One step of the model with the reference parameters, so that the model
  % build's own checks (sizes of params and x0, every formula text) refuse a
  % bad problem before the search spends any time. The refusal is reported
  % under the problem field it concerns.
  fields = struct ('badParams', 'params', 'badState', 'x0', 'badSteps', 'nsteps', ...
                   'badStepLength', 'dt', 'badFormulas', 'formulas', 'badFormula', 'formulas');
  try
    % evalc keeps the step-limit lines of this probe off the console.
    evalc (['trajverdict (problem.params, problem.x0, 1, problem.formulas, problem.dt, ' ...
           '''logic'', problem.logic);']);
  catch err
    reason = regexprep (err.identifier, '^trajverdict:', '');
    text = regexprep (err.message, '^trajverdict: ', '');
    if isfield (fields, reason)
      error ('%s: problem.%s is refused by the model build: %s', who, fields.(reason), text);
    end
    error ('%s: the model build refuses the problem: %s', who, text);
  end
end
