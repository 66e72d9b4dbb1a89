function logic = formula_dialect (logic, name, who, dialects)
  % The formula dialects the plug-ins read (see help trajverdict), or those
  % of them in DIALECTS that the caller can use.
  if nargin < 4
    dialects = {'specified', 'sound', 'stl'};
  end
  if ~ischar (logic) || ~any (strcmp (logic, dialects))
    quoted = cellfun (@(d) sprintf ('''%s''', d), dialects, 'UniformOutput', false);
    error ('%s: %s must be %s or %s', who, name, strjoin (quoted(1:end - 1), ', '), quoted{end});
  end
end
