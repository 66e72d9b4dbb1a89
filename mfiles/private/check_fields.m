function check_fields (s, known, required, name, who)
  % Refuses a struct with a field not in KNOWN (usually a misspelling that
  % would otherwise be ignored silently) or without one in REQUIRED.
  if ~isstruct (s) || numel (s) ~= 1
    error ('%s: %s must be a scalar struct', who, name);
  end
  given = fieldnames (s);
  for k = 1:numel (given)
    if ~any (strcmp (given{k}, known))
      error ('%s: %s has no field ''%s'' (known fields: %s)', who, name, given{k}, ...
             strjoin (known, ', '));
    end
  end
  for k = 1:numel (required)
    if ~isfield (s, required{k})
      error ('%s: %s.%s is required', who, name, required{k});
    end
  end
end
