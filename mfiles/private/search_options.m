function options = search_options (options, who, penalty)
  % Fills in the defaults of the search options and checks every value.
  % PENALTY is the problem's: a graded penalty seldom ties, so ranking by
  % the objective less often (a lower pf) reaches a feasible set sooner.
  defaults = struct ( ...
    'mu', 10, 'lambda', 60, 'pf', default_pf (penalty), 'initialStep', [], 'resampleTries', 10, ...
    'maxGenerations', 100, 'maxEvaluations', Inf, 'maxSeconds', Inf, ...
    'stallGenerations', 10, 'stallTolerance', 1e-4, ...
    'threads', [], 'quiet', false, ...
    'checkpoint', '', 'checkpointEvery', 5, 'resume', false);
  known = fieldnames (defaults)';
  if nargin < 1 || isempty (options)
    options = struct ();
  end
  check_fields (options, known, {}, 'options', who);
  for k = 1:numel (known)
    if ~isfield (options, known{k})
      options.(known{k}) = defaults.(known{k});
    end
  end

  whole (options.mu, 'mu', 1, false, who);
  whole (options.lambda, 'lambda', options.mu, false, who);
  within (options.pf, 'pf', 0, 1, who);
  if ~isempty (options.initialStep)
    within (options.initialStep, 'initialStep', 0, Inf, who);
    if options.initialStep == 0
      error ('%s: options.initialStep must be positive', who);
    end
  end
  whole (options.resampleTries, 'resampleTries', 0, false, who);
  whole (options.maxGenerations, 'maxGenerations', 1, true, who);
  whole (options.maxEvaluations, 'maxEvaluations', 1, true, who);
  within (options.maxSeconds, 'maxSeconds', 0, Inf, who);
  whole (options.stallGenerations, 'stallGenerations', 0, true, who);
  within (options.stallTolerance, 'stallTolerance', 0, Inf, who);
  if ~isempty (options.threads)
    whole (options.threads, 'threads', 1, false, who);
  end
  flag (options.quiet, 'quiet', who);
  flag (options.resume, 'resume', who);
  if ~ischar (options.checkpoint) || size (options.checkpoint, 1) > 1
    error ('%s: options.checkpoint must be a file name (text)', who);
  end
  whole (options.checkpointEvery, 'checkpointEvery', 1, false, who);
  if options.resume && isempty (options.checkpoint)
    error ('%s: options.resume needs options.checkpoint, the file to resume from', who);
  end
end

function pf = default_pf (penalty)
  if strcmp (penalty, 'robustness')
    pf = 0.1;
  else
    pf = 0.45;
  end
end

% A whole number of at least LOW; Inf too where UNLIMITED (no limit).
function whole (value, name, low, unlimited, who)
  if ~isnumeric (value) || ~isreal (value) || numel (value) ~= 1 || isnan (value) ...
     || (isfinite (value) && value ~= fix (value)) || value < low ...
     || (isinf (value) && ~unlimited)
    error ('%s: options.%s must be a whole number of at least %d (got %s)', who, name, ...
           low, mat2str (value));
  end
end

function within (value, name, low, high, who)
  if ~isnumeric (value) || ~isreal (value) || numel (value) ~= 1 || isnan (value) ...
     || value < low || value > high
    error ('%s: options.%s must be a number in [%g, %g] (got %s)', who, name, low, high, ...
           mat2str (value));
  end
end

function flag (value, name, who)
  if ~(islogical (value) || isnumeric (value)) || numel (value) ~= 1
    error ('%s: options.%s must be true or false', who, name);
  end
end
