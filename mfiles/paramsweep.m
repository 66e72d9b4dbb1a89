function result = paramsweep (problem, design, options)
% PARAMSWEEP  Check formulas over a grid or a space-filling design of parameters.
%
%   result = paramsweep (problem, design)
%   result = paramsweep (problem, design, options)
%
%   Varies some parameters of a compiled-in model over their ranges, every
%   other parameter keeping its reference value, and checks the formulas
%   for every parameter set with trajverdict_batch on all cores.
%
% Problem (a struct; fields marked * are required)
%   model*     the model build: its folder (e.g. 'build/octave/model32') or a
%              model name built in this project ('model32')
%   formulas*  cell array of formula texts (see help trajverdict)
%   nsteps*, dt*  as for trajverdict
%   x0*        initial state, params*  the reference parameter vector
%   logic      the formula dialect, 'specified' (default), 'sound' or 'stl'
%   integration, reltol, abstol   simulation options, given to
%              trajverdict_batch as they are (see its help)
%   (paramsearch's problem struct is accepted as it is; fields only the
%   search reads are ignored.)
%
% Design (a struct)
%   params*    the parameters varied: indexes, or names as the model names
%              them (cell array; see trajverdict ('info').param_names)
%   lower*, upper*  their ranges, one value each (or one for all)
%   scale      'linear' (default) or 'log' (ranges must be positive), one
%              for all or a cell array with one per parameter: the grid is
%              evenly spaced, and the design fills the range, on that scale
%   method     'grid' (default): every combination of COUNTS values of one
%              or two parameters; 'lhs': a Latin hypercube of SETS sets
%              (each parameter's range cut into SETS equal slices on its
%              scale, each slice used once; draws from rand, so
%              rand ('state', s) makes it repeatable); 'halton': SETS points
%              of the Halton sequence (bases 2, 3, 5, ...), a deterministic
%              low-discrepancy design, for any number of parameters
%   counts     grid: values per parameter, each >= 2 (default 21)
%   sets       lhs, halton: number of parameter sets (default 1000)
%
% Options (a struct; every field optional)
%   threads ([]: all cores)  simulation threads
%   quiet (false)   no progress lines (the batch's own, at most every 3 s,
%                   and its closing line with the count and the rate, then
%                   one line with what holds where)
%   runnerFolder    instead of simulating, write the sweep as input of the
%                   command-line runner trajverdict-run-<model> to this
%                   existing folder (params.f64, x0.csv, formulas.txt; none
%                   of them may exist yet) and return the result without
%                   verdicts; result.runner.command is the runner's argument
%                   list (run it from that folder, add --threads or mpirun),
%                   and paramsweep_read_runner reads its verdicts back in
%
% Result (a struct)
%   names, index      the varied parameters (names and indexes)
%   scale, method     as designed; counts and axes (the grid values of each
%                     parameter) for a grid
%   values            one row per varied parameter, one column per set
%   params            the full parameter sets (one column each)
%   verdicts          one row per formula, one column per set (1 true,
%                     0 false, -1 undecided)
%   holds             verdicts == 1 of a set whose simulation did not fail
%   failed, failure   sets whose simulation had failed solver steps or was
%                     refused, and why ('' for the others)
%   robustness        with the 'sound' and 'stl' dialects, which give a
%                     degree of satisfaction: one row per formula, one
%                     column per set (positive: holds with room to spare,
%                     negative: fails; NaN where it is unknown, and for
%                     refused sets); the 'specified' dialect gives none,
%                     and the field is absent
%   formulas, model (the model's name), problem, seconds
%
% Example: two rates of the 32-state model on a log grid, 50 x 50 sets
%   p  = load ('examples/data/model32_params.txt');
%   x0 = load ('examples/data/model32_x0.txt');
%   problem = struct ('model', 'model32', 'formulas', {{'F{20}[15,0.9,-1]', 'I{60}[15,0,0.5]'}}, ...
%                     'nsteps', 100, 'dt', 1, 'x0', x0, 'params', p);
%   design = struct ('params', [33 35], 'lower', p([33 35]) / 10, ...
%                    'upper', p([33 35]) * 10, 'scale', 'log', 'counts', [50 50]);
%   sweep = paramsweep (problem, design);
%   plot_sweep_map (sweep, 'sweep.png');
%   paramsweep_write_csv (sweep, 'sweep.csv');
%
% See also PLOT_SWEEP_MAP, PARAMSWEEP_WRITE_CSV, PARAMSWEEP_READ_RUNNER, PARAMSEARCH,
% TRAJVERDICT_BATCH.
  who = 'paramsweep';
  if nargin < 2
    error ('%s: usage: result = paramsweep (problem, design, options)', who);
  end
  if nargin < 3
    options = struct ();
  end
  check_fields (options, {'threads', 'quiet', 'runnerFolder'}, {}, 'options', who);
  problem = sweep_problem (problem, who);
  [restore, problem.model] = use_model_build (problem.model, who);
  info = model_info (who);
  probe_problem (problem, who);
  result = sweep_design (design, info.param_names, who);
  values = result.values;
  P = repmat (problem.params, 1, size (values, 2));
  P(result.index, :) = values;
  result.params = P;
  result.formulas = problem.formulas;
  result.model = info.name;
  result.problem = problem;
  if isfield (options, 'runnerFolder')
    result.runner = write_runner_input (options.runnerFolder, result, problem, info.name, who);
    % Not simulated: no verdicts, and no set has failed yet.
    result.verdicts = zeros (numel (problem.formulas), 0);
    result.holds = false (numel (problem.formulas), 0);
    result.failed = false (1, 0);
    result.failure = cell (1, 0);
    if has_robustness (problem.logic)
      result.robustness = zeros (numel (problem.formulas), 0);
    end
    result.seconds = 0;
    return;
  end

  quiet = isfield (options, 'quiet') && flag (options.quiet, 'quiet', who);
  batch = simulation_options (problem);
  batch.progress = ~quiet;
  if isfield (options, 'threads') && ~isempty (options.threads)
    batch.threads = options.threads;
  end
  % The sweep reports failed sets itself, per set and in its closing line.
  silence = [warning('off', 'trajverdict_batch:solverFailure'), ...
             warning('off', 'trajverdict_batch:refusedSets')];
  restore_warnings = onCleanup (@() warning (silence));
  started = tic ();
  [V, details] = trajverdict_batch (P, problem.x0, problem.nsteps, problem.formulas, ...
                                    problem.dt, batch);
  result.seconds = toc (started);
  clear restore_warnings restore;
  result.verdicts = V;
  [result.failed, result.failure] = failures (details);
  result.holds = V == 1 & repmat (~result.failed, size (V, 1), 1);
  if has_robustness (problem.logic)
    result.robustness = robustness_table (details, numel (problem.formulas));
  end
  if ~quiet
    report (result, who);
  end
end

function problem = sweep_problem (problem, who)
  if ~isstruct (problem) || numel (problem) ~= 1
    error ('%s: problem must be a scalar struct', who);
  end
  for name = {'model', 'formulas', 'nsteps', 'dt', 'x0', 'params'}
    if ~isfield (problem, name{1})
      error ('%s: problem.%s is required', who, name{1});
    end
  end
  if ~iscell (problem.formulas) || isempty (problem.formulas) ...
     || ~all (cellfun (@(f) ischar (f) && size (f, 1) == 1, problem.formulas(:)))
    error ('%s: problem.formulas must be a non-empty cell array of formula texts', who);
  end
  for name = {'x0', 'params'}
    v = problem.(name{1});
    if ~isnumeric (v) || ~isreal (v) || isempty (v) || any (~isfinite (v(:)))
      error ('%s: problem.%s must be a non-empty array of finite real values', who, name{1});
    end
  end
  % Which step counts and lengths make sense is the model build's rule
  % (probe_problem asks it); here only their form.
  for name = {'nsteps', 'dt'}
    v = problem.(name{1});
    if ~isnumeric (v) || ~isreal (v) || numel (v) ~= 1 || ~isfinite (v)
      error ('%s: problem.%s must be a finite real scalar', who, name{1});
    end
  end
  if ~isfield (problem, 'logic')
    problem.logic = 'specified';
  end
  given = problem;
  problem = struct ('model', problem.model, 'formulas', {problem.formulas(:)'}, ...
                    'nsteps', double (problem.nsteps), 'dt', double (problem.dt), ...
                    'x0', double (problem.x0(:)), 'params', double (problem.params(:)), ...
                    'logic', formula_dialect (problem.logic, 'problem.logic', who));
  % Checked by the plug-ins (probe_problem), as every simulation takes them.
  for name = simulation_option_names ()
    if isfield (given, name{1})
      problem.(name{1}) = given.(name{1});
    end
  end
end

function yes = has_robustness (logic)
  yes = any (strcmp (logic, {'sound', 'stl'}));
end

% Formulas x sets; a set without a robustness row (refused) is unknown.
function table = robustness_table (details, formula_count)
  table = NaN (formula_count, numel (details));
  for j = 1:numel (details)
    row = details(j).robustness;
    if numel (row) == formula_count
      table(:, j) = row(:);
    end
  end
end

function value = flag (value, name, who)
  if ~(islogical (value) || isnumeric (value)) || numel (value) ~= 1
    error ('%s: options.%s must be true or false', who, name);
  end
  value = logical (value);
end

function [failed, failure] = failures (details)
  failed = false (1, numel (details));
  failure = repmat ({''}, 1, numel (details));
  for j = 1:numel (details)
    status = details(j).status;
    if status.refused
      failed(j) = true;
      failure{j} = status.refusal;
    elseif status.failedSteps > 0
      failed(j) = true;
      failure{j} = sprintf ('%d failed solver steps, the first at t = %g: %s', ...
                            status.failedSteps, status.firstFailedTime, status.firstFailure);
    end
  end
end

% The batch's closing line has said how many sets ran and how fast; this one
% says what holds where.
function report (result, who)
  shares = arrayfun (@(k) sprintf ('formula %d holds for %.1f%%', k, 100 * mean (result.holds(k, :))), ...
                     1:numel (result.formulas), 'UniformOutput', false);
  fprintf ('%s: %s: %s; all hold for %.1f%%; %d sets failed\n', who, result.model, ...
           strjoin (shares, ', '), 100 * mean (all (result.holds, 1)), nnz (result.failed));
end

% The command-line runner's input: the sets as raw doubles (exact), the
% shared initial state and the formulas, and its argument list.
function runner = write_runner_input (folder, result, problem, model, who)
  if ~ischar (folder) || size (folder, 1) ~= 1 || exist (folder, 'dir') ~= 7
    error ('%s: options.runnerFolder must name an existing folder', who);
  end
  bad = find (cellfun (@(f) any (f == char (10) | f == char (13)) || isempty (strtrim (f)) ...
                            || ~isempty (regexp (f, '^\s*#', 'once')), result.formulas), 1);
  if ~isempty (bad)
    error (['%s: formula %d cannot be a line of the runner''s formula file ' ...
            '(it is empty, holds a line break or starts with #)'], who, bad);
  end
  files = {'params.f64', 'x0.csv', 'formulas.txt'};
  for k = 1:numel (files)
    if exist (fullfile (folder, files{k}), 'file') || ~isempty (dir (fullfile (folder, files{k})))
      error ('%s: options.runnerFolder already holds %s; give an empty folder', who, files{k});
    end
  end
  write_file (fullfile (folder, files{1}), @(id) fwrite (id, result.params, 'double', 0, 'ieee-le'), who);
  write_file (fullfile (folder, files{2}), ...
              @(id) fprintf (id, '%s\n', strjoin (arrayfun (@(v) sprintf ('%.17g', v), problem.x0', ...
                                                            'UniformOutput', false), ',')), who);
  write_file (fullfile (folder, files{3}), @(id) fprintf (id, '%s\n', result.formulas{:}), who);
  runner.folder = folder;
  runner.files = files;
  runner.command = {sprintf('trajverdict-run-%s', model), '--params', files{1}, '--x0', files{2}, ...
                    '--formulas', files{3}, '--nsteps', sprintf('%d', fix (problem.nsteps)), ...
                    '--dt', sprintf('%.17g', problem.dt), '--logic', problem.logic, ...
                    '--out', 'verdicts.csv', '--status', 'status.csv'};
  % The runner takes the simulation options by the same names; each is
  % passed on as it is, so the runner checks it as the plug-ins do.
  for name = simulation_option_names ()
    if isfield (problem, name{1})
      value = problem.(name{1});
      if isnumeric (value)
        value = sprintf ('%.17g', value);
      end
      runner.command = [runner.command, {['--' name{1}], value}];
    end
  end
end

function write_file (file, write, who)
  [id, message] = fopen (file, 'w');
  if id < 0
    error ('%s: cannot write %s: %s', who, file, message);
  end
  write (id);
  if fclose (id) ~= 0
    error ('%s: writing %s failed', who, file);
  end
end
