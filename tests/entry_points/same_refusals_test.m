function same_refusals_test (table, model)
  % Every case of TABLE (same_refusals.tsv) through the Octave entry points
  % that take it, on the decay chain's build folder MODEL: trajverdict with
  % details (which meets the rules of every extension), trajverdict_batch,
  % paramsearch and paramsweep. Each must give the case's text after its own
  % prefix.
  addpath (model);
  cases = read_cases (table);
  assert (numel (cases) >= 10, 'the table holds %d cases', numel (cases));
  checked = 0;
  for k = 1:numel (cases)
    c = cases{k};
    for entry = c.entries
      switch entry
        case 't'
          message = refusal (@() call_trajverdict (c));
          prefix = ['trajverdict: ' formula_place(c, '')];
        case 'b'
          message = refusal (@() call_batch (c));
          prefix = ['trajverdict_batch: ' formula_place(c, '')];
        case 's'
          message = refusal (@() call_search (c, model));
          prefix = ['paramsearch: problem.' search_field(c) ' is refused by the model build: ' ...
                    formula_place(c, '')];
        case 'w'
          message = refusal (@() call_sweep (c, model));
          prefix = ['paramsweep: problem.' search_field(c) ' is refused by the model build: ' ...
                    formula_place(c, '')];
        otherwise
          continue;  % the runner's part is a test of its own
      end
      expect_text (message, [prefix c.text], c.match, [c.name ' (' entry ')']);
      checked = checked + 1;
    end
  end
  assert (checked >= 35, 'only %d refusals checked', checked);
end

function cases = read_cases (table)
  id = fopen (table, 'r');
  assert (id >= 0, 'cannot open %s', table);
  cleanup = onCleanup (@() fclose (id));
  cases = {};
  while true
    line = fgetl (id);
    if ~ischar (line)
      break;
    end
    if isempty (line) || line(1) == '#'
      continue;
    end
    cells = strsplit (line, "\t");
    assert (numel (cells) == 6, 'a case has 6 columns: %s', line);
    cases{end + 1} = struct ('name', cells{1}, 'field', cells{2}, 'value', cells{3}, ...
                             'entries', cells{4}, 'text', cells{5}, 'match', cells{6});
  end
end

% The good request each case spoils in one place.
function r = request (c)
  r = struct ('params', [0.5 0.1], 'x0', [1 0 0], 'nsteps', 3, 'dt', 1, ...
              'formulas', {{'G[1,0,1]'}}, 'options', {{}});
  switch c.field
    case 'dt'
      r.dt = str2double (c.value);
    case 'nsteps'
      r.nsteps = str2double (c.value);
    case 'params'
      r.params = str2num (c.value);
    case 'formula'
      r.formulas = {c.value};
    case 'option'
      parts = strsplit (c.value, '=');
      value = str2double (parts{2});
      if isnan (value)
        value = parts{2};
      end
      r.options = {parts{1}, value};
  end
end

function call_trajverdict (c)
  r = request (c);
  [~, ~] = trajverdict (r.params, r.x0, r.nsteps, r.formulas, r.dt, r.options{:});
end

function call_batch (c)
  r = request (c);
  trajverdict_batch (r.params(:), r.x0(:), r.nsteps, r.formulas, r.dt, r.options{:});
end

function call_search (c, model)
  r = request (c);
  problem = struct ('model', model, 'formulas', {r.formulas}, 'nsteps', r.nsteps, 'dt', r.dt, ...
                    'x0', r.x0, 'params', r.params, 'lower', 0.01, 'upper', 10);
  paramsearch (problem, struct ('quiet', true, 'maxGenerations', 1));
end

function call_sweep (c, model)
  r = request (c);
  problem = struct ('model', model, 'formulas', {r.formulas}, 'nsteps', r.nsteps, 'dt', r.dt, ...
                    'x0', r.x0, 'params', r.params);
  paramsweep (problem, struct ('params', 1, 'lower', 0.1, 'upper', 1, 'points', 3), struct ('quiet', true));
end

function name = search_field (c)
  name = c.field;
  if strcmp (name, 'formula')
    name = 'formulas';
  end
end

% Where a formula case's text stands in the plug-ins' messages.
function place = formula_place (c, place)
  if strcmp (c.field, 'formula')
    place = ['formula 1 ''' c.value ''' '];
  end
end

function message = refusal (call)
  message = '';
  try
    call ();
  catch err
    message = err.message;
  end
end

function expect_text (message, expected, match, what)
  switch match
    case 'whole'
      ok = strcmp (message, expected);
    case 'start'
      ok = strncmp (message, expected, numel (expected)) && message(end) == ')';
    otherwise
      error ('%s: unknown match ''%s''', what, match);
  end
  assert (ok, '%s:\n  got      "%s"\n  expected "%s"', what, message, expected);
end
