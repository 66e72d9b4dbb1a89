function name = absolute_path (name)
  % NAME relative to the working folder made absolute, so that load and save
  % neither search the load path for it nor read a leading '-' as an option.
  if ispc ()
    absolute = ~isempty (regexp (name, '^([A-Za-z]:[\\/]|[\\/]{2})', 'once'));
  else
    absolute = strncmp (name, '/', 1);
  end
  if ~absolute
    name = fullfile (pwd (), name);
  end
end
