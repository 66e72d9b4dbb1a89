function paramsearch_plots_test (model, folder)
  % The plotting helpers write PNG files of the promised size from a
  % headless session, and the pictures hold what they claim: the trajectory
  % shows the best set's line, each proposition's band, the bounds, windows
  % and runs of single steps, whether the formulas name states or number
  % them and in every dialect, and the panel titles the verdicts (with the
  % robustness where the dialect gives one); the convergence plot its curves and the
  % parameters that moved. Bad input is refused before any file is written.
  problem = struct ('model', model, 'formulas', {{'F{10}[2,0.85,-1]', 'I{30}[3,0.55,0.6]'}}, ...
                    'nsteps', 30, 'dt', 1, 'x0', [1 0 0], 'params', [0.5 0.1], ...
                    'lower', 0.01, 'upper', 10);
  rand ('state', 3);
  result = paramsearch (problem, struct ('mu', 4, 'lambda', 20, 'maxGenerations', 6, 'quiet', true));

  convergence = fullfile (folder, 'convergence.png');
  remove (convergence);
  paramsearch_plot_convergence (result, convergence);
  image = imread (convergence);
  assert (isequal (size (image), [1060 900 3]));
  assert (has_colour (image, [0 114 189]), 'no penalty curve');  % the first line colour
  assert (has_colour (image, round (255 * plot_colours (1))), 'no curve of a moved parameter');

  % Band colours as drawn: plot_colours (n, 'light') at opacity 0.35 on white.
  band = @(k) round (255 * (0.35 * plot_colours (k, 'light')(k, :) + 0.65));
  bound_mark = [153 0 0];
  span = round (255 * (0.18 * [0.5 0.4 0.6] + 0.82));  % windows and runs of steps
  dense = ['(I{12}[1,0,1])&((I{13}[1,0,1])&((I{14}[1,0,1])&((I{15}[1,0,1])&' ...
           '((I{16}[1,0,1])&(I{17}[1,0,1])))))'];
  % formulas, logic, options, panels, colours that must be there, and not
  cases = {
    {'F{10}[B,0.85,-1]', 'I{30}[C,0.55,0.6]'}, 'specified', struct(), 2, {band(1), band(2), bound_mark}, {span}
    {'F{10}[2,0.85,-1]', 'I{30}[3,0.55,0.6]'}, 'specified', struct(), 2, {band(1), band(2), bound_mark}, {span}
    {'F{2,10}[2,0.85,inf]', 'G{20,30}[3,0.5,0.7]'}, 'sound', struct(), 2, {band(1), band(2), span}, {bound_mark}
    {'F{2,10}[B,0.85,inf]', 'G{20,30}[C,0.5,0.7]'}, 'sound', struct(), 2, {band(1), band(2), span}, {bound_mark}
    {'G{30}[C,0,5000]', 'F{2,10}[B,0.85,-1]'}, 'specified', struct(), 2, {band(1), band(2), bound_mark}, {span}
    {dense}, 'specified', struct(), 1, {band(1), span}, {bound_mark}
    {dense}, 'sound', struct('states', 'all'), 3, {band(1), span}, {bound_mark}
    {'F{10}[B,0.85,-1]'}, 'specified', struct('states', {{'C', 'B'}}), 2, {band(1), bound_mark}, {span}
    {'F{10}[B,0.85,-1]'}, 'specified', struct('states', 1), 1, {}, {band(1), bound_mark}
    {'eventually[0,10](B >= 0.85)', 'always[20,29](x[3] <= 0.6)'}, 'stl', struct(), 2, {band(1), band(2), span}, {bound_mark}
    {'eventually[2,10](B > 2*C)'}, 'stl', struct(), 2, {span}, {band(1), bound_mark}
    {'always(B < 0.9) or not eventually[25,inf](C > 0.1)'}, 'stl', struct(), 2, {band(1), band(2), span}, {bound_mark}
  };
  trajectory = fullfile (folder, 'trajectory.png');
  for c = 1:size (cases, 1)
    [formulas, logic, options, panels, present, absent] = cases{c, :};
    shown = result;
    shown.problem.formulas = formulas;
    shown.problem.logic = logic;
    remove (trajectory);
    paramsearch_plot_trajectory (shown, trajectory, options);
    image = imread (trajectory);
    where = sprintf ('case %d (%s, %s)', c, strjoin (formulas, ' '), logic);
    assert (isequal (size (image), [panels * 260 + 60, 900, 3]), '%s: %d panels expected', where, panels);
    for p = 1:panels
      rows = 60 + (p - 1) * 260 + (1:180);
      assert (has_colour (image(rows, 1:500, :), [0 77 204]), '%s: panel %d has no line of the best set', ...
              where, p);
    end
    for k = 1:numel (present)
      assert (has_colour (image, present{k}), '%s: colour %s missing', where, mat2str (present{k}));
    end
    for k = 1:numel (absent)
      assert (~has_colour (image, absent{k}), '%s: colour %s is there', where, mat2str (absent{k}));
    end
  end

  % The band the trajectory meets stays visible beside a far-off cap: the
  % y-range follows the trajectory (C stays below 1), not the cap at 5000.
  shown = result;
  shown.problem.formulas = {'G{30}[C,0,5000]', 'F{30}[C,0.2,0.3]'};
  paramsearch_plot_trajectory (shown, trajectory);
  image = imread (trajectory);
  light = plot_colours (2, 'light');
  on_cap = round (255 * (0.35 * light(2, :) + 0.65 * (0.35 * light(1, :) + 0.65)));
  band_rows = find (any (close_to (image, on_cap), 2));
  assert (numel (band_rows) > 15, 'the narrow band takes only %d rows', numel (band_rows));

  % Names are shown, never run: a quote or a backquote in a name does not
  % reach gnuplot as a command.
  ran = fullfile (folder, 'name_ran');
  remove (ran);
  hostile = {sprintf('A"; system "touch %s"; print "', ran), sprintf('B`touch %s`', ran), 'C\\'};
  paramsearch_plot_trajectory (result, trajectory, struct ('stateNames', {hostile}));
  assert (~exist (ran, 'file'), 'a state name ran as a command');
  assert (has_colour (imread (trajectory), [0 77 204]), 'no picture with odd names');

  bad_state = result;
  bad_state.problem.formulas = {'F{10}[Q,0.85,-1]'};
  far_state = result;
  far_state.problem.formulas = {'F{10}[4,0.85,-1]'};
  if ~exist (fullfile (folder, 'a_folder'), 'dir')
    mkdir (fullfile (folder, 'a_folder'));
  end
  link = fullfile (folder, 'a_link.png');
  remove (link);
  symlink (convergence, link);
  missing = fullfile (folder, 'no_such_folder', 'x.png');
  errors = {
    @() paramsearch_plot_trajectory (result, trajectory, struct ('timeunit', 'min')), ...
        'options has no field ''timeunit'' (known fields: states, stateNames, timeUnit)'
    @() paramsearch_plot_trajectory (bad_state, trajectory), ...
        'formula 1 names the state ''Q'', which the model does not have (its states: A, B, C)'
    @() paramsearch_plot_trajectory (far_state, trajectory), 'formula 1 reads state 4, but the model has 3 states'
    @() paramsearch_plot_trajectory (result, trajectory, struct ('states', {{'B', 'D'}})), ...
        'options.states names ''D'', which the model does not have'
    @() paramsearch_plot_trajectory (result, trajectory, struct ('states', 0)), 'options.states must be'
    @() paramsearch_plot_trajectory (result, trajectory, struct ('stateNames', {{'a'}})), ...
        'options.stateNames must be a cell array of 3 names'
    @() paramsearch_plot_trajectory (struct ('a', 1), trajectory), 'result must be the struct paramsearch returns'
    @() paramsearch_plot_trajectory (result, missing), 'the folder'
    @() paramsearch_plot_trajectory (result, fullfile (folder, 'a_folder')), 'is not a regular file'
    @() paramsearch_plot_convergence (result, link), 'is not a regular file'
    @() paramsearch_plot_convergence (result, 7), 'file must be the name of the PNG file to write'
  };
  remove (trajectory);
  expect_errors (errors, 'paramsearch_plot_');
  assert (~exist (trajectory, 'file') && ~exist (missing, 'file'), 'a refused call wrote a file');
  listing = dir (convergence);
  assert (listing.bytes > 0, 'the link''s target was overwritten');
  title_checks (result, fullfile (folder, 'titles.txt'));
  disp ('paramsearch plots: all checks passed');
end

% The panel titles give trajverdict's verdicts, and its robustness to three
% digits in the dialect that has one (a stand-in writer keeps the titles).
function title_checks (result, file)
  spy = fullfile (fileparts (mfilename ('fullpath')), 'title_spy');
  addpath (spy);
  unspy = onCleanup (@() rmpath (spy));
  words = {'undecided', 'false', 'true'};
  cases = {'specified', {'F{10}[B,0.85,-1]', 'I{30}[C,0.55,0.6]'}
           'sound', {'F{2,10}[B,0.85,inf]', 'G{20,30}[C,0.5,0.7]'}};
  for c = 1:size (cases, 1)
    shown = result;
    shown.problem.logic = cases{c, 1};
    shown.problem.formulas = cases{c, 2};
    paramsearch_plot_trajectory (shown, file);
    titles = fileread (file);
    addpath (shown.problem.model);
    for set = {{'reference', shown.problem.params, 'robustness '}, {'best set', result.params, ''}}
      [name, params, label] = set{1}{:};
      [v, details] = trajverdict (params, shown.problem.x0, shown.problem.nsteps, shown.problem.formulas, ...
                                  shown.problem.dt, 'quiet', true, 'logic', cases{c, 1});
      for k = 1:2
        expected = sprintf ('%s %s', name, words{v(k) + 2});
        if isfield (details, 'robustness')
          expected = sprintf ('%s (%s%.3g)', expected, label, details.robustness(k));
        end
        assert (~isempty (strfind (titles, sprintf ('formula %d: ', k))) ...
                && ~isempty (strfind (titles, expected)), '%s: the titles lack "%s": %s', cases{c, 1}, ...
                expected, titles);
      end
    end
    assert (isfield (details, 'robustness') || isempty (strfind (titles, 'robustness')), ...
            'a robustness in the titles of a dialect without one');
  end
end

function remove (file)
  if exist (file, 'file') || is_link (file)
    delete (file);
  end
end

function yes = is_link (file)
  [info, failed] = lstat (file);
  yes = ~failed && S_ISLNK (info.mode);
end

% Pixels within 2 of this colour in every channel (blending rounds).
function mask = close_to (image, rgb)
  mask = abs (double (image(:, :, 1)) - rgb(1)) <= 2 & abs (double (image(:, :, 2)) - rgb(2)) <= 2 ...
         & abs (double (image(:, :, 3)) - rgb(3)) <= 2;
end

% Whether a patch of some 20 pixels has this colour: a line, a mark or a band.
function found = has_colour (image, rgb)
  found = nnz (close_to (image, rgb)) >= 20;
end
