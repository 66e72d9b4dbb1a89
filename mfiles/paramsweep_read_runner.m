function result = paramsweep_read_runner (result, verdicts_file, status_file)
% PARAMSWEEP_READ_RUNNER  Fill a sweep written for the runner with its verdicts.
%
%   result = paramsweep_read_runner (result, verdicts_file)
%   result = paramsweep_read_runner (result, verdicts_file, status_file)
%
%   RESULT is a paramsweep result written with options.runnerFolder; the
%   files are what trajverdict-run-<model> wrote for it (--out and
%   --status; shards reassembled as its help shows). Returns RESULT with
%   verdicts, holds, failed and failure filled in, as if the sweep had been
%   simulated here, ready for plot_sweep_map and paramsweep_write_csv.
%   Every set must appear exactly once; without STATUS_FILE no set counts
%   as failed.
%
% See also PARAMSWEEP, PLOT_SWEEP_MAP.
  who = 'paramsweep_read_runner';
  if nargin < 2
    error ('%s: usage: result = paramsweep_read_runner (result, verdicts_file, status_file)', who);
  end
  if ~isstruct (result) || numel (result) ~= 1 || ~isfield (result, 'runner') ...
     || ~isfield (result, 'values')
    error ('%s: result must be a paramsweep result written with options.runnerFolder', who);
  end
  m = size (result.values, 2);
  n = numel (result.formulas);
  rows = table_rows (verdicts_file, 'verdicts_file', who);
  verdicts = zeros (n, m);
  seen = false (1, m);
  for r = 1:numel (rows)
    fields = str2double (strsplit (rows{r}, ',', 'CollapseDelimiters', false));
    if numel (fields) ~= n + 1 || any (isnan (fields))
      error ('%s: verdicts_file line %d: expected the set and %d verdicts', who, r + 1, n);
    end
    set = set_index (fields(1), m, seen, 'verdicts_file', r + 1, who);
    seen(set) = true;
    verdicts(:, set) = fields(2:end)';
  end
  if ~all (seen)
    error ('%s: verdicts_file lacks set %d (of %d)', who, find (~seen, 1), m);
  end
  failed = false (1, m);
  failure = repmat ({''}, 1, m);
  if nargin > 2
    [failed, failure] = status_failures (status_file, m, n, who);
  end
  result.verdicts = verdicts;
  result.failed = failed;
  result.failure = failure;
  result.holds = verdicts == 1 & repmat (~failed, n, 1);
end

% The lines after the header line.
function rows = table_rows (file, name, who)
  if ~ischar (file) || size (file, 1) ~= 1 || exist (file, 'file') ~= 2
    error ('%s: %s must name a file the runner wrote', who, name);
  end
  rows = strsplit (fileread (file), "\n");
  rows = rows(~cellfun (@isempty, rows));
  if isempty (rows) || ~strncmp (rows{1}, 'set,', 4)
    error ('%s: %s %s has no runner header line', who, name, file);
  end
  rows = rows(2:end);
end

function set = set_index (set, m, seen, name, line, who)
  if set ~= fix (set) || set < 1 || set > m
    error ('%s: %s line %d: set %g is not one of the %d sets', who, name, line, set, m);
  end
  if seen(set)
    error ('%s: %s line %d: set %d appears twice', who, name, line, set);
  end
end

% The status table's leading number columns: set, steps_simulated,
% step_bound_reached, failed_steps, first_failed_step, first_failed_time,
% d1..dn, refused; quoted texts follow.
function [failed, failure] = status_failures (file, m, n, who)
  rows = table_rows (file, 'status_file', who);
  failed = false (1, m);
  failure = repmat ({''}, 1, m);
  seen = false (1, m);
  for r = 1:numel (rows)
    fields = strsplit (rows{r}, ',', 'CollapseDelimiters', false);
    if numel (fields) < 7 + n
      error ('%s: status_file line %d: too few columns', who, r + 1);
    end
    numbers = str2double (fields([1 4 7 + n]));
    if any (isnan (numbers))
      error ('%s: status_file line %d: set, failed_steps and refused must be numbers', who, r + 1);
    end
    set = set_index (numbers(1), m, seen, 'status_file', r + 1, who);
    seen(set) = true;
    if numbers(3) ~= 0
      failed(set) = true;
      failure{set} = 'refused by the runner (see the status file)';
    elseif numbers(2) > 0
      failed(set) = true;
      failure{set} = sprintf ('%d failed solver steps, the first at t = %s', numbers(2), fields{6});
    end
  end
  if ~all (seen)
    error ('%s: status_file lacks set %d (of %d)', who, find (~seen, 1), m);
  end
end
