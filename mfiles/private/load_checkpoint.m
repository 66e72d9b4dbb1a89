function run = load_checkpoint (file, key, who)
  % Reads a checkpoint written by save_checkpoint, checks that it belongs to
  % the same problem and search options, and restores the generator state.
  if exist (file, 'file') ~= 2
    error ('%s: options.checkpoint %s does not exist, so there is nothing to resume', who, file);
  end
  try
    loaded = load (file);
  catch err
    error ('%s: cannot read the checkpoint %s: %s', who, file, err.message);
  end
  if ~isfield (loaded, 'checkpoint') || ~isfield (loaded.checkpoint, 'format') ...
     || loaded.checkpoint.format ~= 1
    error ('%s: %s is not a checkpoint of paramsearch', who, file);
  end
  saved = loaded.checkpoint;
  for part = {'problem', 'options'}
    if ~isequal (saved.key.(part{1}), key.(part{1}))
      differ = first_difference (saved.key.(part{1}), key.(part{1}));
      error ('%s: the checkpoint %s was written for another %s (%s.%s differs)', ...
             who, file, part{1}, part{1}, differ);
    end
  end
  if ~strcmp (saved.key.objective, key.objective)
    error ('%s: the checkpoint %s was written for another problem.objective (%s)', ...
           who, file, saved.key.objective);
  end
  run = saved.run;
  random_state (saved.randomState);
end

function name = first_difference (a, b)
  names = union (fieldnames (a), fieldnames (b));
  for k = 1:numel (names)
    if ~isfield (a, names{k}) || ~isfield (b, names{k}) || ~isequal (a.(names{k}), b.(names{k}))
      name = names{k};
      return;
    end
  end
  name = '?';
end
