function values = value_row (values, field, count, each, who)
  % One finite value per item as a row: COUNT values, or one for all.
  if ~isnumeric (values) || ~isreal (values) || any (~isfinite (values(:)))
    error ('%s: %s must hold finite real values', who, field);
  end
  if numel (values) == 1
    values = repmat (values, 1, count);
  elseif numel (values) ~= count
    error ('%s: %s must hold 1 or %d values, one per %s (got %d)', who, field, count, each, ...
           numel (values));
  end
  values = double (values(:))';
end
