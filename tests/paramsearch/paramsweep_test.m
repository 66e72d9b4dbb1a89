function paramsweep_test (model, runner, folder)
  % paramsweep's designs hold what they promise, its verdicts are those of
  % single trajverdict calls, the CSV and the runner's input give the same
  % sets back (and the runner the same verdicts), the maps show their
  % categories and marks, and bad input is refused with the function, the
  % field and the fault named; the dialects with a degree of satisfaction
  % keep it, export it and draw it as heat maps.
  problem = struct ('model', model, 'formulas', {{'F{10}[B,0.5,-1]', 'I{30}[C,0.55,inf]'}}, ...
                    'nsteps', 30, 'dt', 1, 'x0', [1 0 0], 'params', [0.5 0.1]);
  grid = struct ('params', {{'k1', 'k2'}}, 'lower', [0.05 0.01], 'upper', [5 1], ...
                 'scale', 'log', 'counts', [12 9]);
  quiet = struct ('quiet', true, 'threads', 2);
  sweep = paramsweep (problem, grid, quiet);
  assert (isequal (size (sweep.values), [2 108]) && isequal (sweep.index, [1 2]));
  assert (sweep.axes{1}(1) == 0.05 && sweep.axes{1}(end) == 5 && sweep.axes{2}(end) == 1);
  ratios = sweep.axes{1}(2:end) ./ sweep.axes{1}(1:end - 1);
  assert (max (abs (ratios - ratios(1))) < 1e-12, 'the log grid is not evenly spaced');
  assert (isequal (sweep.values(:, 13), [0.05; sweep.axes{2}(2)]), 'the first parameter varies fastest');
  by_index = paramsweep (problem, setfield (grid, 'params', [1 2]), quiet);
  assert (isequal (by_index.verdicts, sweep.verdicts), 'names and indexes give other sweeps');
  assert (any (all (sweep.holds, 1)) && any (~any (sweep.holds, 1)), 'the sweep has one kind of set only');

  addpath (model);
  for j = [1 50 108]
    v = trajverdict (sweep.params(:, j), problem.x0, problem.nsteps, problem.formulas, problem.dt, ...
                     'quiet', true);
    assert (isequal (v(:), sweep.verdicts(:, j)), 'set %d: the sweep''s verdicts differ from trajverdict''s', j);
  end
  sound = problem;
  sound.logic = 'sound';
  sound.formulas = {'F{2,10}[2,0.5,inf]', 'G{20,30}[3,0.5,0.8]'};
  sound_sweep = paramsweep (sound, grid, quiet);
  v = trajverdict (sound_sweep.params(:, 60), problem.x0, 30, sound.formulas, 1, 'quiet', true, ...
                   'logic', 'sound');
  assert (isequal (v(:), sound_sweep.verdicts(:, 60)), 'the sound dialect is not the one used');
  assert (~isfield (sweep, 'robustness'), 'the specified dialect has no robustness to keep');
  % Simulation options reach the batch and the runner's command as given.
  continuous = setfield (problem, 'integration', 'continuous');
  smooth = paramsweep (continuous, grid, quiet);
  v = trajverdict (smooth.params(:, 60), problem.x0, 30, problem.formulas, 1, 'quiet', true, ...
                   'integration', 'continuous');
  assert (isequal (v(:), smooth.verdicts(:, 60)), 'the sweep did not integrate continuously');
  expect_errors ({@() paramsweep (setfield (problem, 'integration', 'sideways'), grid, quiet), ...
                  'problem.integration is refused by the model build'}, 'paramsweep: ');

  % Space-filling designs: every slice of a Latin hypercube once; Halton's
  % points in bases 2 and 3.
  lhs = paramsweep (problem, struct ('params', [1 2], 'lower', [0.1 0.01], 'upper', [2 1], ...
                                     'method', 'lhs', 'sets', 40), quiet);
  for p = 1:2
    slices = floor ((lhs.values(p, :) - [0.1 0.01](p)) / ([2 1](p) - [0.1 0.01](p)) * 40);
    assert (isequal (sort (slices), 0:39), 'parameter %d: a slice is used twice', p);
  end
  halton = paramsweep (problem, struct ('params', [1 2], 'lower', 0, 'upper', 1, ...
                                        'method', 'halton', 'sets', 4), quiet);
  assert (max (max (abs (halton.values - [1/2 1/4 3/4 1/8; 1/3 2/3 1/9 4/9]))) < 1e-15, 'not Halton''s points');

  csv = fullfile (folder, 'sweep.csv');
  paramsweep_write_csv (sweep, csv);
  table = dlmread (csv, ',', 1, 0);
  assert (isequal (table(:, 2:3)', sweep.values) && isequal (table(:, 4:5)', sweep.verdicts));
  header = strtok (fileread (csv), char (10));
  assert (strcmp (header, 'set,k1,k2,f1,f2,failed'), header);

  % The runner's input: the same sets, and run, the same verdicts.
  out = fullfile (folder, 'runner');
  if exist (out, 'dir')
    confirm_recursive_rmdir (false, 'local');
    rmdir (out, 's');
  end
  mkdir (out);
  written = paramsweep (problem, grid, struct ('runnerFolder', out));
  assert (isempty (written.verdicts) && strcmp (written.runner.command{1}, 'trajverdict-run-decay3'));
  assert (~any (strcmp (written.runner.command, '--integration')));
  also = fullfile (folder, 'runner_continuous');
  if exist (also, 'dir') ~= 7
    mkdir (also);
  end
  delete (fullfile (also, '*'));
  command = paramsweep (continuous, grid, struct ('runnerFolder', also)).runner.command;
  assert (isequal (command(end - 1:end), {'--integration', 'continuous'}), 'the runner is not told the integration');
  id = fopen (fullfile (out, 'params.f64'), 'r');
  back = fread (id, Inf, 'double', 0, 'ieee-le');
  fclose (id);
  assert (isequal (reshape (back, 2, []), sweep.params), 'params.f64 holds other sets');
  run_runner (runner, written, out, 'the runner failed on the written input');
  verdicts = dlmread (fullfile (out, 'verdicts.csv'), ',', 1, 0);
  assert (isequal (verdicts(:, 2:3)', sweep.verdicts), 'the runner gives other verdicts');
  read_back = paramsweep_read_runner (written, fullfile (out, 'verdicts.csv'), fullfile (out, 'status.csv'));
  assert (isequal (read_back.verdicts, sweep.verdicts) && isequal (read_back.holds, sweep.holds) ...
          && ~any (read_back.failed), 'the runner''s files read back as another sweep');
  shuffled = fullfile (out, 'shuffled.csv');
  lines = strsplit (strtrim (fileread (fullfile (out, 'verdicts.csv'))), "\n");
  id = fopen (shuffled, 'w');
  fprintf (id, '%s\n', lines{[1, end:-1:3]});
  fclose (id);

  % Pictures: a map with each combination's colour and both marks, a strip
  % per formula for one parameter, a pairs plot for a design.
  map = fullfile (folder, 'sweep_map.png');
  search = struct ('params', [1.5; 0.3]);
  plot_sweep_map (sweep, map, struct ('searches', search, 'formulaNames', {{'peak', 'late'}}));
  image = imread (map);
  assert (isequal (size (image, 2), 1100) && size (image, 1) == 700 + 16 * 2);
  palette = round (255 * plot_colours (4));
  code = 1 + [1 2] * sweep.holds;
  for c = unique (code)
    if c > 1
      assert (has_colour (image, palette(c - 1, :)), 'no cell of combination %d', c);
    end
  end
  assert (has_colour (image, [255 230 51]) && has_colour (image, [255 77 77]), 'a mark is missing');
  linear = paramsweep (problem, setfield (setfield (grid, 'scale', 'linear'), 'counts', [5 4]), quiet);
  plot_sweep_map (linear, map);
  image = imread (map);
  code = 1 + [1 2] * linear.holds;
  for c = unique (code(code > 1))
    assert (has_colour (image, palette(c - 1, :)), 'linear grid: no cell of combination %d', c);
  end
  strip = paramsweep (problem, struct ('params', 'k1', 'lower', 0.05, 'upper', 5, 'scale', 'log', ...
                                       'counts', 40), quiet);
  plot_sweep_map (strip, map);
  image = imread (map);
  assert (isequal (size (image), [220 + 60 * 2, 900, 3]));
  assert (has_colour (image, [77 179 102]) && has_colour (image, [242 153 140]), 'a strip lacks a verdict');
  plot_sweep_map (lhs, map, struct ('searches', {{search, search}}));
  image = imread (map);
  assert (has_colour (image, round (255 * plot_colours (1))), 'no feasible set in the pairs plot');
  assert (has_colour (image, [255 230 51]), 'no reference set in the pairs plot');

  errors = {
    @() paramsweep (problem, setfield (grid, 'params', {'k1', 'kx'}), quiet), ...
        'paramsweep: design.params names ''kx'', which the model does not have (its parameters: k1, k2)'
    @() paramsweep (problem, setfield (grid, 'params', [1 3]), quiet), 'design.params must be parameter names or indexes in 1..2'
    @() paramsweep (problem, setfield (grid, 'lower', [0 0.01]), quiet), 'design.lower must be positive'
    @() paramsweep (problem, setfield (grid, 'upper', [0.01 1]), quiet), 'design.lower(1) = 0.05 must lie below design.upper(1) = 0.01'
    @() paramsweep (problem, setfield (grid, 'counts', [1 5]), quiet), 'design.counts must be whole numbers from 2'
    @() paramsweep (problem, setfield (grid, 'method', 'sobol'), quiet), 'design.method must be'
    @() paramsweep (problem, setfield (grid, 'counts', [1e5 1e5]), quiet), 'the design has 1e+10 sets'
    @() paramsweep (problem, setfield (grid, 'method', 'lhs'), quiet), 'design.counts belongs to a grid'
    @() paramsweep (problem, setfield (grid, 'step', 2), quiet), 'design has no field ''step'''
    @() paramsweep (setfield (problem, 'formulas', {'F{10}[Q,0.5,-1]'}), grid, quiet), 'problem.formulas is refused'
    @() paramsweep (setfield (problem, 'logic', 'fuzzy'), grid, quiet), 'problem.logic must be'
    @() paramsweep (problem, grid, struct ('runnerFolder', out)), 'options.runnerFolder already holds params.f64'
    @() paramsweep_write_csv (written, csv), 'result holds no verdicts'
    @() paramsweep_read_runner (written, shuffled), 'verdicts_file lacks set 1 (of 108)'
    @() paramsweep_read_runner (sweep, shuffled), 'written with options.runnerFolder'
    @() plot_sweep_map (sweep, map, struct ('field', 'robustness')), 'this sweep holds no robustness'
    @() plot_sweep_map (sweep, map, struct ('formulaNames', {{'a'}})), 'options.formulaNames must be a cell array of 2 names'
    @() plot_sweep_map (struct ('a', 1), map), 'result must be the struct paramsweep returns'
    @() plot_sweep_map (sweep, fullfile (folder, 'nowhere', 'm.png')), 'does not exist'
  };
  expect_errors (errors(1:12, :), 'paramsweep: ');
  expect_errors (errors(13, :), 'paramsweep_write_csv: ');
  expect_errors (errors(14:15, :), 'paramsweep_read_runner: ');
  expect_errors (errors(16:end, :), 'plot_sweep_map: ');
  robustness_checks (problem, grid, quiet, sweep, folder, runner);
  disp ('paramsweep: all checks passed');
end

% Robustness: a sweep's equals the single calls', it goes to the CSV, and
% its heat maps show both signs, the zero contour and the marks.
function robustness_checks (problem, grid, quiet, verdict_sweep, folder, runner)
  stl = setfield (problem, 'logic', 'stl');
  stl.formulas = {'eventually[0,10](B >= 0.3)', 'always[20,30](C <= 0.55)'};
  sound = setfield (problem, 'logic', 'sound');
  sound.formulas = {'F{2,10}[2,0.5,inf]', 'G{20,30}[3,0.5,0.8]'};
  for dialect = {stl, sound}
    p = dialect{1};
    sweep = paramsweep (p, grid, quiet);
    assert (isequal (size (sweep.robustness), [2 108]), '%s: robustness is not formulas x sets', p.logic);
    decided = sweep.robustness ~= 0 & ~isnan (sweep.robustness);
    assert (isequal (sweep.robustness(decided) > 0, sweep.verdicts(decided) == 1), ...
            '%s: the robustness'' sign and the verdicts disagree', p.logic);
    for j = [1 50 108]
      [v, details] = trajverdict (sweep.params(:, j), p.x0, p.nsteps, p.formulas, p.dt, ...
                                  'quiet', true, 'logic', p.logic);
      assert (isequaln (details.robustness(:), sweep.robustness(:, j)), ...
              '%s, set %d: the sweep''s robustness differs from trajverdict''s', p.logic, j);
    end
  end
  sweep = paramsweep (stl, grid, quiet);
  for k = 1:2
    assert (any (sweep.robustness(k, :) > 0) && any (sweep.robustness(k, :) < 0), ...
            'formula %d: the fixture needs both signs', k);
  end
  % The runner's status table gives the same robustness back, and its
  % columns are read by name (the robustness columns come before refused).
  out = tempname_folder (folder);
  written = paramsweep (stl, grid, struct ('runnerFolder', out));
  assert (isequal (size (written.robustness), [2 0]), 'an unsimulated sweep has robustness');
  run_runner (runner, written, out, 'the runner failed on the written stl input');
  back = paramsweep_read_runner (written, fullfile (out, 'verdicts.csv'), fullfile (out, 'status.csv'));
  assert (~any (back.failed) && isequal (back.verdicts, sweep.verdicts), 'the runner''s stl sweep reads back wrong');
  assert (isequal (back.robustness, sweep.robustness), 'the runner''s robustness differs from the sweep''s');
  unknown = paramsweep_read_runner (written, fullfile (out, 'verdicts.csv'));
  assert (isequal (size (unknown.robustness), [2 108]) && all (isnan (unknown.robustness(:))), ...
          'without the status table the robustness is not unknown');

  csv = fullfile (folder, 'robustness.csv');
  paramsweep_write_csv (sweep, csv);
  assert (strcmp (strtok (fileread (csv), char (10)), 'set,k1,k2,f1,f2,r1,r2,failed'), 'CSV header');
  table = dlmread (csv, ',', 1, 0);
  assert (isequal (table(:, 6:7)', sweep.robustness) && isequal (table(:, 4:5)', sweep.verdicts), ...
          'the CSV gives other robustness back');

  % Both signs and the contour where the formula has both; one sign and no
  % contour where it always holds (the colour bar shows both sides in
  % either). The reference set lies off the map, so no mark covers the
  % colours counted.
  map = fullfile (folder, 'robustness_map.png');
  zero_green = [0 128 0];
  formulas = {'eventually[0,10](B >= 0.3)', 'eventually[0,10](A >= 0.9)'};
  [reds, blues, green] = deal (zeros (1, 2));
  for c = 1:2
    one = paramsweep (setfield (setfield (stl, 'formulas', formulas(c)), 'params', [50 50]), grid, quiet);
    plot_sweep_map (one, map, struct ('field', 'robustness'));
    image = double (imread (map));
    [r, g, b] = deal (image(:, :, 1), image(:, :, 2), image(:, :, 3));
    reds(c) = nnz (r - b >= 40 & r - g >= 25);
    blues(c) = nnz (b - r >= 25 & b - g >= 10);
    green(c) = has_colour (uint8 (image), zero_green);
  end
  assert (all (blues > 20000), 'no cells where the formula holds');
  assert (reds(1) > reds(2) + 20000, 'no cells where the first formula fails');
  assert (green(1) && ~green(2), 'the zero contour is missing, or drawn where the sign never changes');

  % Both panels, the marks, and a level that three cells share (patch must
  % not read its colour as three colour indexes).
  search = struct ('params', [1.5; 0.3]);
  plot_sweep_map (sweep, map, struct ('field', 'robustness', 'searches', search));
  image = imread (map);
  assert (size (image, 2) == 1120, 'two panels side by side');
  assert (has_colour (image, [255 230 51]) && has_colour (image, [255 77 77]), 'a mark is missing');
  three = sweep;
  three.robustness(1, :) = 0.5;
  three.robustness(1, [3 40 77]) = -0.5;
  plot_sweep_map (three, map, struct ('field', 'robustness'));
  image = double (imread (map));
  left = image(:, 1:450, :);   % the first map, without its colour bar
  strong_red = round (255 * [0.70 0.09 0.17]);
  assert (nnz (all (abs (left - reshape (strong_red, 1, 1, 3)) <= 2, 3)) > 3 * 300, ...
          'three failing cells are not drawn in the strongest red');
  % A row of failed sets in black on both maps, a row of unknown ones in
  % grey on the second (text has pixels of these colours too).
  failed = sweep;
  failed.failed(1:12) = true;
  failed.robustness(2, 13:24) = NaN;
  counts = zeros (2, 2);
  for c = 1:2
    plot_sweep_map ({sweep, failed}{c}, map, struct ('field', 'robustness'));
    image = double (imread (map));
    counts(c, :) = [nnz(all (image <= 2, 3)), nnz(all (abs (image - 140) <= 2, 3))];
  end
  assert (counts(2, 1) > counts(1, 1) + 2 * 12 * 300, 'failed sets are not black');
  assert (counts(2, 2) > counts(1, 2) + 12 * 300, 'unknown robustness is not grey');

  design_and_line_checks (stl, grid, quiet, map, zero_green);
  errors = {
    @() plot_sweep_map (verdict_sweep, map, struct ('field', 'robustness')), 'this sweep holds no robustness'
    @() plot_sweep_map (sweep, map, struct ('field', 'verdict')), 'options.field must be ''verdicts'' or ''robustness'''
    @() plot_sweep_map (setfield (sweep, 'robustness', [1 2]), map, struct ('field', 'robustness')), ...
        'result.robustness must be a real array of 2 x 108 values'
    @() paramsweep (setfield (stl, 'logic', 'STL'), grid, quiet), 'problem.logic must be ''specified'', ''sound'' or ''stl'''
  };
  expect_errors (errors(1:3, :), 'plot_sweep_map: ');
  expect_errors (errors(4, :), 'paramsweep: ');
  % A status table of a run without robustness (the verdict sweep's).
  expect_errors ({@() paramsweep_read_runner (written, fullfile (out, 'verdicts.csv'), ...
                                              fullfile (folder, 'runner', 'status.csv')), ...
                  'status_file has no column r1'}, 'paramsweep_read_runner: ');
end

% Robustness of a design: every set coloured by its worst formula, both
% sides of the scale where some sets hold and some fail, the zero line on
% the diagonal panels; of a one-parameter grid: a curve per formula, the
% zero line and the shaded stretch where it holds, failed sets marked.
function design_and_line_checks (stl, grid, quiet, map, zero_green)
  strong = @(image) deal (nnz (image(:, :, 1) - image(:, :, 3) >= 40 & image(:, :, 1) - image(:, :, 2) >= 25), ...
                          nnz (image(:, :, 3) - image(:, :, 1) >= 25 & image(:, :, 3) - image(:, :, 2) >= 10));
  one_formula = setfield (stl, 'formulas', {'eventually[0,10](B >= 0.3)'});
  design = struct ('params', [1 2], 'lower', [0.05 0.01], 'upper', [5 1], 'scale', 'log', ...
                   'method', 'halton', 'sets', 300);
  designs = {paramsweep(stl, design, quiet), paramsweep(one_formula, design, quiet)};
  worst = min (designs{1}.robustness, [], 1);
  assert (any (worst > 0) && any (worst < 0), 'the design needs sets that hold and sets that fail');
  [reds, blues] = deal (zeros (1, 2));
  for c = 1:2
    plot_sweep_map (designs{c}, map, struct ('field', 'robustness'));
    image = double (imread (map));
    [reds(c), blues(c)] = strong (image);
    assert (has_colour (uint8 (image), zero_green), 'design %d: no zero line', c);
  end
  % The second design asks less, so more of its sets hold: bluer, less red.
  assert (blues(1) > 500 && reds(1) > 500, 'the design''s picture lacks a side of the scale');
  assert (blues(2) > blues(1) && reds(2) < reds(1), 'the colours do not follow the worst formula');

  line = paramsweep (stl, struct ('params', 'k1', 'lower', 0.01, 'upper', 5, 'scale', 'log', ...
                                  'counts', 40), quiet);
  for k = 1:2
    assert (any (line.robustness(k, :) > 0) && any (line.robustness(k, :) < 0), ...
            'formula %d: the line needs both signs', k);
  end
  held = round (255 * [0.80 0.88 0.96] * 0.7 + 255 * 0.3);
  failed = line;
  failed.failed(5:8) = true;
  counts = zeros (1, 2);
  for c = 1:2
    plot_sweep_map ({line, failed}{c}, map, struct ('field', 'robustness'));
    image = imread (map);
    assert (has_colour (image, zero_green), 'no zero line');
    assert (has_colour (image, [26 26 26]), 'no robustness curve');
    panels = {image(1:end / 2, 1:700, :), image(end / 2:end, 1:700, :)};
    assert (all (cellfun (@(p) has_colour (p, held), panels)), 'a panel lacks the stretch where it holds');
    counts(c) = nnz (all (image <= 2, 3));
  end
  assert (counts(2) > counts(1) + 40, 'failed sets are not marked');
end

% The runner on the input a sweep wrote to OUT, run from there.
function run_runner (runner, written, out, failure)
  options = written.runner.command(2:end);
  here = pwd ();
  cd (out);
  status = system (['"' runner '" ' sprintf('%s ', options{:}) '> /dev/null']);
  cd (here);
  assert (status == 0, failure);
end

function out = tempname_folder (folder)
  out = tempname (folder);
  mkdir (out);
end

function found = has_colour (image, rgb)
  found = nnz (abs (double (image(:, :, 1)) - rgb(1)) <= 2 & abs (double (image(:, :, 2)) - rgb(2)) <= 2 ...
               & abs (double (image(:, :, 3)) - rgb(3)) <= 2) >= 20;
end
