function problem = search_problem (problem, who)
  % Checks a search problem field by field and fills in the defaults, so
  % that every mistake is reported before the first simulation.
  known = [{'model', 'formulas', 'nsteps', 'dt', 'x0', 'params', 'free', 'lower', 'upper', ...
            'scale', 'objective', 'weights', 'logic', 'penalty', 'scales', 'margin'}, ...
           simulation_option_names()];
  check_fields (problem, known, {'model', 'formulas', 'nsteps', 'dt', 'x0', 'params', ...
                                 'lower', 'upper'}, 'problem', who);

  if ~iscell (problem.formulas) || isempty (problem.formulas) ...
     || ~all (cellfun (@(f) ischar (f) && size (f, 1) == 1, problem.formulas(:)))
    error ('%s: problem.formulas must be a non-empty cell array of formula texts', who);
  end
  problem.formulas = problem.formulas(:)';
  formula_count = numel (problem.formulas);
  % Which step counts and lengths make sense is the model build's rule
  % (probe_problem asks it); here only their form.
  problem.nsteps = finite_scalar (problem.nsteps, 'nsteps', who);
  if problem.nsteps ~= fix (problem.nsteps)
    error ('%s: problem.nsteps must be a whole number (got %g)', who, problem.nsteps);
  end
  problem.dt = finite_scalar (problem.dt, 'dt', who);
  problem.x0 = real_column (problem.x0, 'x0', who);
  problem.params = real_column (problem.params, 'params', who);
  param_count = numel (problem.params);

  if ~isfield (problem, 'free')
    problem.free = 1:param_count;
  end
  free = problem.free;
  if ~isnumeric (free) || isempty (free) || any (free(:) ~= fix (free(:))) ...
     || any (free(:) < 1) || any (free(:) > param_count)
    error ('%s: problem.free must list parameter indexes in 1..%d', who, param_count);
  end
  if numel (unique (free)) ~= numel (free)
    error ('%s: problem.free lists a parameter twice', who);
  end
  problem.free = double (free(:))';
  free_count = numel (problem.free);

  problem.lower = value_row (problem.lower, 'problem.lower', free_count, 'free parameter', who);
  problem.upper = value_row (problem.upper, 'problem.upper', free_count, 'free parameter', who);
  crossing = find (~(problem.lower < problem.upper), 1);
  if ~isempty (crossing)
    error ('%s: problem.lower(%d) = %g must lie below problem.upper(%d) = %g', who, ...
           crossing, problem.lower(crossing), crossing, problem.upper(crossing));
  end

  if ~isfield (problem, 'scale')
    problem.scale = 'log';
  end
  if ~ischar (problem.scale) || ~any (strcmp (problem.scale, {'log', 'linear'}))
    error ('%s: problem.scale must be ''log'' or ''linear''', who);
  end
  uses_log = strcmp (problem.scale, 'log');
  if uses_log && any (problem.lower <= 0)
    error ('%s: problem.lower must be positive on the log scale (got %g)', who, ...
           min (problem.lower));
  end

  if ~isfield (problem, 'logic')
    problem.logic = 'specified';
  end
  problem.logic = formula_dialect (problem.logic, 'problem.logic', who);
  graded = any (strcmp (problem.logic, {'sound', 'stl'}));

  if ~isfield (problem, 'objective') || isempty (problem.objective)
    problem.objective = [];
    if uses_log && any (problem.params(problem.free) <= 0)
      error (['%s: the default objective (squared log-distance from problem.params) ' ...
              'needs positive reference values for the free parameters'], who);
    end
  elseif ischar (problem.objective) && strcmp (problem.objective, 'robustness')
    needs_degree (graded, 'problem.objective ''robustness''', who);
  elseif ~isa (problem.objective, 'function_handle')
    error ('%s: problem.objective must be a function handle f = objective (params) or ''robustness''', who);
  end

  if ~isfield (problem, 'weights')
    problem.weights = ones (formula_count, 1);
  end
  w = problem.weights;
  if ~isnumeric (w) || ~isreal (w) || numel (w) ~= formula_count || any (~isfinite (w(:))) ...
     || any (w(:) <= 0)
    error ('%s: problem.weights must hold %d positive finite values, one per formula', ...
           who, formula_count);
  end
  problem.weights = double (w(:));

  if ~isfield (problem, 'penalty')
    problem.penalty = 'verdicts';
    if graded
      problem.penalty = 'robustness';
    end
  end
  if ~ischar (problem.penalty) || ~any (strcmp (problem.penalty, {'verdicts', 'robustness'}))
    error ('%s: problem.penalty must be ''verdicts'' or ''robustness''', who);
  end
  if strcmp (problem.penalty, 'robustness')
    needs_degree (graded, 'problem.penalty ''robustness''', who);
  end
  if ~isfield (problem, 'margin')
    problem.margin = 0;
  end
  m = problem.margin;
  if ~isnumeric (m) || ~isreal (m) || numel (m) ~= 1 || ~isfinite (m) || m < 0
    error ('%s: problem.margin must be a finite number >= 0 (got %s)', who, mat2str (m));
  end
  problem.margin = double (m);
  if problem.margin > 0
    needs_degree (graded, 'problem.margin', who);
  end
  if ~isfield (problem, 'scales')
    problem.scales = [];
  end
  if ~isempty (problem.scales)
    needs_degree (graded, 'problem.scales', who);
    problem.scales = value_row (problem.scales, 'problem.scales', formula_count, 'formula', who)';
    if any (~(problem.scales > 0 & isfinite (problem.scales)))
      error ('%s: problem.scales must be positive finite values, one per formula', who);
    end
  end
end

function needs_degree (graded, what, who)
  if ~graded
    error (['%s: %s needs a dialect with a degree of satisfaction (problem.logic ''sound'' ' ...
            'or ''stl'')'], who, what);
  end
end

function value = finite_scalar (value, name, who)
  if ~isnumeric (value) || ~isreal (value) || numel (value) ~= 1 || ~isfinite (value)
    error ('%s: problem.%s must be a finite real scalar', who, name);
  end
  value = double (value);
end

function values = real_column (values, name, who)
  if ~isnumeric (values) || ~isreal (values) || issparse (values) || isempty (values) ...
     || any (~isfinite (values(:)))
    error ('%s: problem.%s must be a non-empty array of finite real values', who, name);
  end
  values = double (values(:));
end
