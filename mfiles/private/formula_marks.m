function [atoms, bounds] = formula_marks (formulas)
  % What a plot of the formulas shows: every atomic proposition [i,lo,hi]
  % (state, band, formula number) and every bounded operator such as F{20}
  % (text, step, formula number), in the order the texts hold them.
  atoms = struct ('state', {}, 'low', {}, 'high', {}, 'formula', {});
  bounds = struct ('text', {}, 'step', {}, 'formula', {});
  for k = 1:numel (formulas)
    found = regexp (formulas{k}, '\[\s*(\d+)\s*,([^,\]]+),([^,\]]+)\]', 'tokens');
    for a = 1:numel (found)
      atoms(end + 1) = struct ('state', str2double (found{a}{1}), ...
                               'low', str2double (found{a}{2}), ...
                               'high', str2double (found{a}{3}), 'formula', k);
    end
    found = regexp (formulas{k}, '([FGIU])\{(\d+)\}', 'tokens');
    for b = 1:numel (found)
      bounds(end + 1) = struct ('text', [found{b}{1} '{' found{b}{2} '}'], ...
                                'step', str2double (found{b}{2}), 'formula', k);
    end
  end
end
