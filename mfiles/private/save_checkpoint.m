function save_checkpoint (file, run, key, who)
  % Writes the search state with the generator state to FILE. The state goes
  % to a temporary file first, which then replaces FILE, so an interrupted
  % save leaves the previous checkpoint intact.
  checkpoint = struct ('format', 2, 'key', key, 'run', run, 'randomState', random_state ());
  partial = [absolute_path(file) '.partial'];
  try
    save ('-v7', partial, 'checkpoint');
  catch err
    error ('%s: cannot write the checkpoint %s: %s', who, partial, err.message);
  end
  replace_file (partial, file, who);
end
