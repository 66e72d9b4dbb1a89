function paramsearch_checkpoint_test (model)
  % paramsearch's checkpoints on the three-state decay chain (build folder
  % MODEL): names holding shell syntax and patterns are plain file names;
  % a checkpoint with a wrong value in any field, or a truncated, corrupted
  % or foreign file, is refused with a "paramsearch:" message.
  problem = decay_problem (model);
  options = struct ('mu', 2, 'lambda', 6, 'maxGenerations', 2, 'stallGenerations', Inf, ...
                    'quiet', true, 'checkpointEvery', 1);
  folder = tempname ();
  mkdir (folder);
  back = pwd ();
  cd (folder);
  cleanup = onCleanup (@() leave (back, folder));

  %% Names are data: no shell runs them, no pattern matches them
  names = {'c$(touch X).mat', 'b`touch X`.mat', 'q"; touch X; echo ".mat', 'a''b.mat', ...
           'run[1].mat', 'semi;colon.mat', '-dash.mat', 'star*?.mat', 'sp ace\\n.mat'};
  for k = 1:numel (names)
    rand ('state', k);
    paramsearch (problem, setfield (options, 'checkpoint', names{k}));
    resumed = paramsearch (problem, merge_fields (options, struct ('checkpoint', names{k}, 'resume', true, ...
                                                             'maxGenerations', 3)));
    assert (resumed.generations == 3, 'resumed from %s', names{k});
  end
  listed = sort (setdiff (readdir (folder), {'.'; '..'}));
  assert (isequal (listed, sort (names(:))), 'files: %s', strjoin (listed', ' | '));

  %% Every field of a checkpoint is checked on load
  file = fullfile (folder, 'whole.mat');
  rand ('state', 3);
  paramsearch (problem, merge_fields (options, struct ('checkpoint', file, 'maxGenerations', 3)));
  good = getfield (load (file), 'checkpoint');
  resume = merge_fields (options, struct ('checkpoint', file, 'resume', true, 'maxGenerations', 4));
  damaged = {
    @(c) setrun (c, 'X', nan_at (c.run.X)),                     'run.X must be 6 x 2 finite values'
    @(c) setrun (c, 'S', -c.run.S),                             'run.S must be 6 x 2 finite values above 0'
    @(c) setrun (c, 'S', [c.run.S c.run.S]),                    'run.S must be 6 x 2'
    @(c) setrun (c, 'evaluated', 2),                            'run.evaluated must be true or false'
    @(c) setrun (c, 'generation', -1),                          'run.generation must be a whole number >= 0'
    @(c) setrun (c, 'generation', 2.5),                         'run.generation must be a whole number >= 0'
    @(c) setrun (c, 'evaluations', 7),                          'run.evaluations must be 18 (generation 3 x lambda 6)'
    @(c) setrun (c, 'penalty', nan_at (c.run.penalty)),         'run.penalty must be 1 x 6 finite values >= 0'
    @(c) setrun (c, 'objective', nan_at (c.run.objective)),     'run.objective must be 1 x 6 numbers'
    @(c) setrun (c, 'verdicts', 2 * c.run.verdicts + 2),        'run.verdicts must be 2 x 6 verdicts'
    @(c) setrun (c, 'best', setfield (c.run.best, 'params', [])), 'run.best.params must be 2 x 1'
    @(c) setrun (c, 'best', setfield (c.run.best, 'generation', 9)), 'run.best.generation must be a whole number from 1 to 3'
    @(c) setrun (c, 'history', setfield (c.run.history, 'seconds', [1; 2])), 'run.history.seconds must be 3 x 1 numbers'
    @(c) setrun (c, 'history', setfield (c.run.history, 'generation', [1; 1; 2])), 'run.history.generation must count'
    @(c) setrun (c, 'history', setfield (c.run.history, 'bestParams', c.run.history.bestParams(:, 1))), 'run.history.bestParams must be 3 x 2'
    @(c) setrun (c, 'feasibleSets', 5),                         'run.feasibleSets must be a struct'
    @(c) setrun (c, 'lastImprovement', 10),                     'run.lastImprovement must be a whole number from 0 to 3'
    @(c) setrun (c, 'firstFeasibleGeneration', 0),              'run.firstFeasibleGeneration must be NaN or'
    @(c) setrun (c, 'seconds', -1),                             'run.seconds must be seconds >= 0'
    @(c) setfield (c, 'run', rmfield (c.run, 'seconds')),       'run must be a struct with the fields X, S,'
    @(c) setrun (c, 'extra', 1),                                'run must be a struct with the fields'
    @(c) setfield (c, 'run', 'text'),                           'run must be a struct'
    @(c) setfield (c, 'randomState', 'abc'),                    'randomState is not a state of rand'
    @(c) setfield (c, 'randomState', c.randomState(1:10)),     'randomState is not a state of rand'
    @(c) setfield (c, 'key', 5),                                'its key must hold the problem, options and objective'
    @(c) setfield (c, 'format', 3),                             'is not a checkpoint of paramsearch'
    @(c) setfield (c, 'format', 1),                             'was written by an earlier version of paramsearch'
    @(c) rmfield (c, 'run'),                                    'it must hold format, key, run and randomState'
  };
  for k = 1:rows (damaged)
    checkpoint = damaged{k, 1} (good);
    save ('-v7', file, 'checkpoint');
    expect_search_error (@() paramsearch (problem, resume), damaged{k, 2});
  end
  % The intact checkpoint still resumes.
  checkpoint = good;
  save ('-v7', file, 'checkpoint');
  assert (paramsearch (problem, resume).generations == 4);

  %% Seeded property: truncated, corrupted and foreign files are refused
  % or, where the change left the checkpoint intact, resumed as it was.
  fid = fopen (file, 'r');
  bytes = fread (fid, Inf, 'uint8=>uint8');
  fclose (fid);
  other = 1:3;
  save ('-v7', fullfile (folder, 'other.mat'), 'other');
  fid = fopen (fullfile (folder, 'other.mat'), 'r');
  foreign_mat = fread (fid, Inf, 'uint8=>uint8');
  fclose (fid);
  draws = rand ('state');
  rand ('state', 20261221);
  cases = cell (48, 2);
  for k = 1:rows (cases)
    kind = mod (k, 4);
    if kind == 0
      cut = bytes(1:floor (rand () * numel (bytes)));
      cases(k, :) = {cut, 'truncated'};
    elseif kind == 1
      corrupt = bytes;
      at = 1 + floor (rand (1, 3) * numel (bytes));
      corrupt(at) = uint8 (floor (rand (1, 3) * 256));
      cases(k, :) = {corrupt, 'corrupted'};
    elseif kind == 2
      noise = uint8 (floor (rand (floor (rand () * 2000), 1) * 256));
      cases(k, :) = {noise, 'random bytes'};
    else
      octave_text = uint8 (sprintf ('# name: checkpoint\n# type: scalar\n7\n'));
      header_only = [bytes(1:128); zeros(64, 1, 'uint8')];
      texts = {uint8('1 2 3'), foreign_mat, octave_text, header_only};
      cases(k, :) = {texts{1 + mod ((k - 3) / 4, numel (texts))}, 'foreign'};
    end
  end
  rand ('state', draws);
  refused = 0;
  for k = 1:rows (cases)
    fid = fopen (file, 'w');
    fwrite (fid, cases{k, 1}, 'uint8');
    fclose (fid);
    try
      result = paramsearch (problem, resume);
      assert (strcmp (cases{k, 2}, 'corrupted'), 'case %d (%s) was resumed', k, cases{k, 2});
      assert (result.generations == 4);
    catch err
      assert (strncmp (err.message, 'paramsearch: ', 13), 'case %d (%s): %s', k, cases{k, 2}, err.message);
      refused = refused + 1;
    end
  end
  assert (refused >= 36, 'only %d of %d refused', refused, rows (cases));
end

function c = setrun (c, name, value)
  c.run.(name) = value;
end

function v = nan_at (v)
  v(1) = NaN;
end

function leave (back, folder)
  cd (back);
  confirm_recursive_rmdir (false, 'local');
  rmdir (folder, 's');
end
