function sweep = sweep_design (design, param_names, who)
  % The parameter values of a sweep design, checked field by field: VALUES
  % holds one row per varied parameter and one column per set.
  check_fields (design, {'params', 'lower', 'upper', 'scale', 'method', 'counts', 'sets'}, ...
                {'params', 'lower', 'upper'}, 'design', who);
  index = named_indexes (design.params, param_names, 'design.params', 'parameters', who);
  if numel (unique (index)) ~= numel (index)
    error ('%s: design.params names a parameter twice', who);
  end
  names = param_names(index);
  k = numel (index);
  lower = value_row (design.lower, 'design.lower', k, 'parameter', who);
  upper = value_row (design.upper, 'design.upper', k, 'parameter', who);
  crossing = find (~(lower < upper), 1);
  if ~isempty (crossing)
    error ('%s: design.lower(%d) = %g must lie below design.upper(%d) = %g', who, crossing, ...
           lower(crossing), crossing, upper(crossing));
  end
  scale = scales (design, k, who);
  logs = strcmp (scale, 'log');
  if any (lower(logs) <= 0)
    error ('%s: design.lower must be positive for a parameter on the log scale (%s)', who, ...
           names{find (logs & lower <= 0, 1)});
  end
  method = 'grid';
  if isfield (design, 'method')
    method = design.method;
  end
  if ~ischar (method) || ~any (strcmp (method, {'grid', 'lhs', 'halton'}))
    error ('%s: design.method must be ''grid'', ''lhs'' or ''halton''', who);
  end
  % Coordinates in [0, 1] on each parameter's scale, one row per parameter.
  sweep = struct ('names', {names}, 'index', index, 'scale', {scale}, 'method', method);
  if strcmp (method, 'grid')
    if k > 2
      error ('%s: a grid varies one or two parameters (got %d); use design.method ''lhs'' or ''halton''', ...
             who, k);
    end
    counts = 21 * ones (1, k);
    if isfield (design, 'counts')
      counts = value_row (design.counts, 'design.counts', k, 'parameter', who);
      if any (counts < 2 | counts ~= fix (counts))
        error ('%s: design.counts must be whole numbers from 2 (values per parameter)', who);
      end
    end
    too_many (prod (counts), who);
    axes = arrayfun (@(c) linspace (0, 1, c), counts, 'UniformOutput', false);
    if k == 1
      unit = axes{1};
    else
      [a, b] = ndgrid (axes{1}, axes{2});
      unit = [a(:)'; b(:)'];
    end
    sweep.counts = counts;
  else
    if isfield (design, 'counts')
      error ('%s: design.counts belongs to a grid; give design.sets for ''%s''', who, method);
    end
    sets = 1000;
    if isfield (design, 'sets')
      sets = design.sets;
    end
    if ~isnumeric (sets) || numel (sets) ~= 1 || sets < 1 || sets ~= fix (sets)
      error ('%s: design.sets must be a whole number from 1', who);
    end
    too_many (sets, who);
    if strcmp (method, 'lhs')
      unit = latin_hypercube (k, sets);
    else
      unit = halton_points (k, sets);
    end
  end
  sweep.values = from_unit (unit, lower, upper, logs);
  if strcmp (method, 'grid')
    sweep.axes = arrayfun (@(p) from_unit (axes{p}, lower(p), upper(p), logs(p)), 1:k, ...
                           'UniformOutput', false);
  end
end

% Every set is a column of all parameters in memory: past ten million of
% them a sweep would exhaust it, so it is refused before any is made.
function too_many (sets, who)
  if sets > 1e7
    error ('%s: the design has %g sets, more than the 10000000 one sweep holds; sweep in parts', ...
           who, sets);
  end
end

function scale = scales (design, k, who)
  scale = repmat ({'linear'}, 1, k);
  if ~isfield (design, 'scale')
    return;
  end
  given = design.scale;
  if ischar (given)
    given = repmat ({given}, 1, k);
  end
  if ~iscellstr (given) || numel (given) ~= k || ~all (ismember (given, {'linear', 'log'}))
    error ('%s: design.scale must be ''linear'' or ''log'', or a cell array of %d of them', who, k);
  end
  scale = given(:)';
end

% Each of the SETS slices of every coordinate used once, at a random place
% in the slice, the slices of the coordinates paired at random.
function unit = latin_hypercube (k, sets)
  unit = zeros (k, sets);
  for p = 1:k
    [~, order] = sort (rand (1, sets));
    unit(p, :) = (order - 1 + rand (1, sets)) / sets;
  end
end

% Points 1..SETS of the Halton sequence, coordinate p in the p-th prime base.
function unit = halton_points (k, sets)
  bases = primes (max (2, 10 * k));
  bases = bases(1:k);
  unit = zeros (k, sets);
  for p = 1:k
    n = 1:sets;
    f = 1;
    while any (n > 0)
      f = f / bases(p);
      unit(p, :) = unit(p, :) + f * mod (n, bases(p));
      n = floor (n / bases(p));
    end
  end
end

function values = from_unit (unit, lower, upper, logs)
  values = zeros (size (unit));
  for p = 1:size (unit, 1)
    if logs(p)
      values(p, :) = exp (log (lower(p)) + unit(p, :) * (log (upper(p)) - log (lower(p))));
    else
      values(p, :) = lower(p) + unit(p, :) * (upper(p) - lower(p));
    end
    % The range's ends exactly, whatever the rounding of exp and log.
    values(p, unit(p, :) == 0) = lower(p);
    values(p, unit(p, :) == 1) = upper(p);
  end
end
