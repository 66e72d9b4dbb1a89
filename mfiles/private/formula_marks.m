function [atoms, marks, reads] = formula_marks (formulas, state_names, logic, dt, who)
  % What a plot of the formulas shows, read as the dialect LOGIC reads them:
  % every atomic proposition [state,lo,hi] (state index, band with Inf for
  % no upper limit, formula number; negated for an stl comparison under an
  % odd number of not) and every bound on the time axis: 'bound' F{k} G{k}
  % U{k} (the operator looks up to step k), 'window' F{a,b} G{a,b} U{a,b}
  % (the sound dialect's steps a to b; the specified dialect reads F{a,b}
  % as F{a}), 'step' I{k}, and 'span' for the model times an stl operator
  % reads. READS lists [state, formula] for every state a formula reads. A
  % state is given by its index or by one of STATE_NAMES; any other is
  % refused, naming the formula.
  atoms = struct ('state', {}, 'low', {}, 'high', {}, 'formula', {}, 'negated', {});
  marks = struct ('kind', {}, 'first', {}, 'last', {}, 'text', {}, 'formula', {});
  if strcmp (logic, 'stl')
    [atoms, marks, reads] = stl_marks (formulas, state_names, dt, atoms, marks, who);
    return;
  end
  windows = strcmp (logic, 'sound');
  for k = 1:numel (formulas)
    found = regexp (formulas{k}, '\[\s*([A-Za-z_]\w*|\d+)\s*,([^,\]]+),([^,\]]+)\]', 'tokens');
    for a = 1:numel (found)
      state = state_index (found{a}{1}, state_names, k, who);
      low = limit (found{a}{2}, k, formulas{k}, who);
      high = limit (found{a}{3}, k, formulas{k}, who);
      if high == -1
        high = Inf;
      end
      atoms(end + 1) = struct ('state', state, 'low', low, 'high', high, 'formula', k, 'negated', false);
    end
    found = regexp (formulas{k}, '([FGIU])\{\s*(\d+)\s*(?:,\s*(\d+)\s*)?\}', 'tokens');
    for b = 1:numel (found)
      operator = found{b}{1};
      first = str2double (found{b}{2});
      last = NaN;  % Octave leaves an unmatched optional group out
      if numel (found{b}) > 2 && ~isempty (found{b}{3})
        last = str2double (found{b}{3});
      end
      if operator == 'I'
        marks(end + 1) = mark ('step', first, first, sprintf ('I{%d}', first), k);
      elseif windows && ~isnan (last)
        marks(end + 1) = mark ('window', first, last, sprintf ('%s{%d,%d}', operator, first, last), k);
      else
        marks(end + 1) = mark ('bound', first, first, sprintf ('%s{%d}', operator, first), k);
      end
    end
  end
  reads = [[atoms.state]', [atoms.formula]'];
end

% The stl dialect's reading comes from its own parser (trajformula's
% outline), with the run's step length, so the picture shows the windows
% the run checks.
function [atoms, marks, reads] = stl_marks (formulas, state_names, dt, atoms, marks, who)
  if isempty (which ('trajformula'))
    error ('%s: the stl dialect''s formulas are read by trajformula, which is not on the path', who);
  end
  reads = zeros (0, 2);
  for k = 1:numel (formulas)
    try
      [~, outline] = trajformula (formulas{k}, 'logic', 'stl', 'names', state_names, 'dt', dt);
    catch err
      error ('%s: formula %d ''%s'': %s', who, k, formulas{k}, ...
             regexprep (err.message, '^trajformula: ', ''));
    end
    reads = [reads; [outline.states(:), repmat(k, numel (outline.states), 1)]];
    for b = outline.bands
      atoms(end + 1) = struct ('state', b.state, 'low', b.low, 'high', b.high, 'formula', k, ...
                               'negated', b.negated);
    end
    for s = outline.spans
      marks(end + 1) = mark ('span', s.first, s.last, s.name, k);
    end
  end
end

function m = mark (kind, first, last, text, formula)
  m = struct ('kind', kind, 'first', first, 'last', last, 'text', text, 'formula', formula);
end

function index = state_index (token, state_names, k, who)
  index = str2double (token);
  if isnan (index)
    index = find (strcmp (token, state_names), 1);
    if isempty (index)
      error ('%s: formula %d names the state ''%s'', which the model does not have (its states: %s)', ...
             who, k, token, strjoin (state_names, ', '));
    end
  elseif index < 1 || index > numel (state_names)
    error ('%s: formula %d reads state %d, but the model has %d states', who, k, index, ...
           numel (state_names));
  end
end

function value = limit (token, k, formula, who)
  value = str2double (token);
  if isnan (value)
    error ('%s: formula %d ''%s'': cannot read the limit ''%s''', who, k, formula, strtrim (token));
  end
end
