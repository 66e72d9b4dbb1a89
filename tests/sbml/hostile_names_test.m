function hostile_names_test (expected_dir)
  % The model imported from a folder and a file with hostile names, and with
  % hostile species and parameter names (hostile_names.cmake,
  % hostile_names.xml), built, loaded and called through the plug-ins and
  % the runner: every text comes back exactly as written, and no command
  % hidden in one ever ran.
  addpath (expected_dir);
  h = hostile_expected ();
  info = trajverdict ('info');
  [p, x0] = trajverdict_defaults ();
  help_text = evalc ('help trajverdict');
  % The runner's own path is the build's, quoted for the shell.
  assert (! any (h.runner == ''''), 'the runner''s path holds a quote: %s', h.runner);
  runner = ['''' h.runner ''''];
  [status, runner_help] = system ([runner ' --help 2>&1']);
  assert (status == 0, 'the runner''s help: exit %d: %s', status, runner_help);

  % Formulas by state name and by index give the same verdicts: Ca_cytosol
  % starts at 2 and binds at rate k = 0.5, so bound passes 0.4 by step 3
  % (t = 0.5) but not 1.9 by step 10 (t = 4: 2 (1 - exp (-2)) = 1.73); plain
  % leaks away from 1.
  by_name = {'F{3}[bound,0.4,-1]', 'G{10}[plain,0,1]', '[Ca_cytosol,2,2]', 'F{10}[bound,1.9,-1]'};
  by_index = {'F{3}[2,0.4,-1]', 'G{10}[3,0,1]', '[1,2,2]', 'F{10}[2,1.9,-1]'};
  v = trajverdict (p, x0, 10, by_name, 0.5);
  folder = tempname ();
  mkdir (folder);
  cleanup = onCleanup (@() remove_folder (folder));
  write_text ([folder '/f.txt'], sprintf ('%s\n', by_name{:}));
  write_text ([folder '/p.csv'], csv_row (p));
  write_text ([folder '/x0.csv'], csv_row (x0));
  files = sprintf (' --params %s/p.csv --x0 %s/x0.csv --formulas %s/f.txt --out %s/v.csv', folder, folder, folder, folder);
  [status, out] = system ([runner files ' --nsteps 10 --dt 0.5 2>&1']);
  assert (status == 0, 'the runner: exit %d: %s', status, out);
  runner_v = fileread ([folder '/v.csv']);

  % Each row: what, what came back, what was written. Calls stand without
  % a space before their parentheses, as the cell's elements are split at
  % spaces.
  cases = {
    'info.name',                 info.name,                                      'sbml_hostile_names'
    'info.description',          info.description,                               ['model imported from ' h.file]
    'info.state_names',          strjoin(info.state_names, '|'),                 'Ca_cytosol|bound|plain'
    'info.param_names',          strjoin(info.param_names, '|'),                 'cell|k|k2'
    'defaults',                  mat2str([p; x0]'),                              mat2str([1 0.5 0.25 2 0 1])
    'help names the file',       found(help_text, ['model imported from ' h.file]), true
    'the runner names the file', found(runner_help, ['model imported from ' h.file]), true
    'verdicts',                  mat2str(v),                                     mat2str([1 1 1 0])
    'by index',                  mat2str(trajverdict(p, x0, 10, by_index, 0.5)), mat2str(v)
    'batch',                     mat2str(trajverdict_batch([p p], x0, 10, by_name, 0.5)'), mat2str([v; v])
    'runner',                    runner_v,                                       sprintf('set,f1,f2,f3,f4\n1,%d,%d,%d,%d\n', v)
  };
  for i = 1:rows (cases)
    assert (isequal (cases{i, 2}, cases{i, 3}), '%s: got %s', cases{i, 1}, disp (cases{i, 2}));
  end
  % The commands in the names would have left a file named hostile_ran in
  % the folder they ran in.
  for w = [h.watched, {pwd()}]
    assert (! exist ([w{1} '/hostile_ran'], 'file'), 'a command in a name ran in %s', w{1});
  end
end

function yes = found (text, part)
  yes = ! isempty (strfind (text, part));
end

function row = csv_row (values)
  row = [strjoin(arrayfun (@(x) sprintf ('%.17g', x), values(:)', 'UniformOutput', false), ',') "\n"];
end

function remove_folder (folder)
  confirm_recursive_rmdir (false);
  rmdir (folder, 's');
end

function write_text (path, text)
  fid = fopen (path, 'w');
  fputs (fid, text);
  fclose (fid);
end
