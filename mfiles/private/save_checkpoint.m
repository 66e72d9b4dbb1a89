function save_checkpoint (file, run, key, who)
  % Writes the search state with the generator state to FILE. The state goes
  % to a temporary file first, which then replaces FILE, so an interrupted
  % save leaves the previous checkpoint intact.
  checkpoint = struct ('format', 1, 'key', key, 'run', run, 'randomState', random_state ());
  partial = [file '.partial'];
  try
    save (partial, 'checkpoint', '-v7');
  catch err
    error ('%s: cannot write the checkpoint %s: %s', who, partial, err.message);
  end
  [moved, message] = movefile (partial, file, 'f');
  if ~moved
    error ('%s: cannot replace the checkpoint %s: %s', who, file, message);
  end
end
