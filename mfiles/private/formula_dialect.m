function logic = formula_dialect (logic, name, who)
  % The formula dialects the plug-ins read (see help trajverdict).
  if ~ischar (logic) || ~any (strcmp (logic, {'specified', 'sound'}))
    error ('%s: %s must be ''specified'' or ''sound''', who, name);
  end
end
