function index = named_indexes (chosen, names, field, kind, who)
  % Items chosen by name (text, or a cell array of texts) or by index, as a
  % row of indexes into NAMES; KIND says what they are in errors
  % ('parameters', 'states').
  if ischar (chosen) && size (chosen, 1) == 1
    chosen = {chosen};
  end
  count = numel (names);
  if iscellstr (chosen) && ~isempty (chosen)
    index = zeros (1, numel (chosen));
    for k = 1:numel (chosen)
      found = find (strcmp (chosen{k}, names), 1);
      if isempty (found)
        error ('%s: %s names ''%s'', which the model does not have (its %s: %s)', ...
               who, field, chosen{k}, kind, strjoin (names, ', '));
      end
      index(k) = found;
    end
  elseif isnumeric (chosen) && isreal (chosen) && ~isempty (chosen) ...
         && all (chosen(:) == fix (chosen(:))) && all (chosen(:) >= 1 & chosen(:) <= count)
    index = double (chosen(:))';
  else
    error ('%s: %s must be %s names or indexes in 1..%d', who, field, kind(1:end - 1), count);
  end
end
