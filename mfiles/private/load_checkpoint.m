function run = load_checkpoint (file, key, who)
  % Reads a checkpoint written by save_checkpoint, checks that it belongs to
  % the same problem and search options and that every value in it is one a
  % search can hold, and restores the generator state.
  name = absolute_path (file);
  if exist (name, 'file') ~= 2
    error ('%s: options.checkpoint %s does not exist, so there is nothing to resume', who, file);
  end
  try
    loaded = load (name);
  catch err
    error ('%s: cannot read the checkpoint %s: %s', who, file, err.message);
  end
  if ~isstruct (loaded) || ~isfield (loaded, 'checkpoint') || ~isstruct (loaded.checkpoint) ...
     || numel (loaded.checkpoint) ~= 1 || ~isfield (loaded.checkpoint, 'format') ...
     || ~(isequal (loaded.checkpoint.format, 1) || isequal (loaded.checkpoint.format, 2))
    error ('%s: %s is not a checkpoint of paramsearch', who, file);
  end
  saved = loaded.checkpoint;
  if from_earlier_search (saved, key)
    error (['%s: the checkpoint %s was written by an earlier version of paramsearch, ' ...
            'which this one cannot resume; start the search again'], who, file);
  end
  check_checkpoint_key (saved, file, who);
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
  check_checkpoint_run (run, key, file, who);
  if ~is_random_state (saved.randomState)
    error ('%s: the checkpoint %s is damaged: randomState is not a state of rand', who, file);
  end
  random_state (saved.randomState);
end

% Octave takes any vector as a state (it hashes what is not one), so its
% shape and values are checked; MATLAB's rng checks its own.
function yes = is_random_state (state)
  if exist ('OCTAVE_VERSION', 'builtin') > 0
    current = rand ('state');
    yes = strcmp (class (state), class (current)) && isequal (size (state), size (current));
  else
    current = rng ();
    try
      rng (state);
      yes = true;
    catch
      yes = false;
    end
    rng (current);
  end
end

% Format 1 lacks the robustness state the search now keeps; a robustness
% search of format 2 whose key has no offspring entry, or another one, drew
% its offspring another way (checkpoint_key) and would go on another way.
function yes = from_earlier_search (saved, key)
  yes = isequal (saved.format, 1);
  if ~yes && isfield (key.options, 'offspring') && isfield (saved, 'key')
    old = saved.key;
    yes = isstruct (old) && numel (old) == 1 && isfield (old, 'options') ...
          && isfield (old, 'problem') && isstruct (old.options) && isstruct (old.problem) ...
          && numel (old.options) == 1 && numel (old.problem) == 1 ...
          && isfield (old.problem, 'penalty') && isequal (old.problem.penalty, 'robustness') ...
          && ~(isfield (old.options, 'offspring') ...
               && isequal (old.options.offspring, key.options.offspring));
  end
end

% The parts a key is compared by, before they are compared.
function check_checkpoint_key (saved, file, who)
  if ~isequal (sort (fieldnames (saved)), sort ({'format'; 'key'; 'run'; 'randomState'}))
    error ('%s: the checkpoint %s is damaged: it must hold format, key, run and randomState', who, file);
  end
  key = saved.key;
  if ~isstruct (key) || numel (key) ~= 1 || ~isfield (key, 'problem') || ~isfield (key, 'options') ...
     || ~isfield (key, 'objective') || ~isstruct (key.problem) || numel (key.problem) ~= 1 ...
     || ~isstruct (key.options) || numel (key.options) ~= 1 || ~ischar (key.objective)
    error ('%s: the checkpoint %s is damaged: its key must hold the problem, options and objective', ...
           who, file);
  end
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
