function result = paramsweep_read_runner (result, verdicts_file, status_file)
% PARAMSWEEP_READ_RUNNER  Fill a sweep written for the runner with its verdicts.
%
%   result = paramsweep_read_runner (result, verdicts_file)
%   result = paramsweep_read_runner (result, verdicts_file, status_file)
%
%   RESULT is a paramsweep result written with options.runnerFolder; the
%   files are what trajverdict-run-<model> wrote for it (--out and
%   --status; shards reassembled as its help shows). Returns RESULT with
%   verdicts, holds, failed and failure filled in (and, for the 'sound' and
%   'stl' dialects, the robustness from the status table's columns r1..rn),
%   as if the sweep had been simulated here, ready for plot_sweep_map and
%   paramsweep_write_csv. Every set must appear exactly once; without
%   STATUS_FILE no set counts as failed, and the robustness is unknown (NaN).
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
  rows = rows(2:end);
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
  robustness = NaN (n * isfield (result, 'robustness'), m);
  if nargin > 2
    [failed, failure, robustness] = read_status (status_file, m, size (robustness, 1), who);
  end
  if isfield (result, 'robustness')
    result.robustness = robustness;
  end
  result.verdicts = verdicts;
  result.failed = failed;
  result.failure = failure;
  result.holds = verdicts == 1 & repmat (~failed, n, 1);
end

% The header line and the lines after it.
function rows = table_rows (file, name, who)
  if ~ischar (file) || size (file, 1) ~= 1 || exist (file, 'file') ~= 2
    error ('%s: %s must name a file the runner wrote', who, name);
  end
  rows = strsplit (fileread (file), "\n");
  rows = rows(~cellfun (@isempty, rows));
  if isempty (rows) || ~strncmp (rows{1}, 'set,', 4)
    error ('%s: %s %s has no runner header line', who, name, file);
  end
end

function set = set_index (set, m, seen, name, line, who)
  if set ~= fix (set) || set < 1 || set > m
    error ('%s: %s line %d: set %g is not one of the %d sets', who, name, line, set, m);
  end
  if seen(set)
    error ('%s: %s line %d: set %d appears twice', who, name, line, set);
  end
end

% The status table's leading columns, found by their names in the header
% (set, failed_steps, first_failed_time, r1..rn with robustness, refused);
% quoted texts, which may hold commas, follow them.
function [failed, failure, robustness] = read_status (file, m, robustness_count, who)
  rows = table_rows (file, 'status_file', who);
  header = strsplit (rows{1}, ',');
  names = [{'set', 'failed_steps', 'first_failed_time', 'refused'}, ...
           arrayfun(@(k) sprintf ('r%d', k), 1:robustness_count, 'UniformOutput', false)];
  columns = zeros (1, numel (names));
  for c = 1:numel (names)
    found = find (strcmp (header, names{c}), 1);
    if isempty (found)
      error ('%s: status_file has no column %s (written without the sweep''s --logic?)', who, names{c});
    end
    columns(c) = found;
  end
  failed = false (1, m);
  failure = repmat ({''}, 1, m);
  robustness = NaN (robustness_count, m);
  seen = false (1, m);
  for r = 2:numel (rows)
    fields = strsplit (rows{r}, ',', 'CollapseDelimiters', false);
    if numel (fields) < max (columns)
      error ('%s: status_file line %d: too few columns', who, r);
    end
    numbers = str2double (fields(columns([1 2 4])));
    if any (isnan (numbers))
      error ('%s: status_file line %d: set, failed_steps and refused must be numbers', who, r);
    end
    set = set_index (numbers(1), m, seen, 'status_file', r, who);
    seen(set) = true;
    % An empty robustness (a refused set) reads as NaN: unknown.
    robustness(:, set) = str2double (fields(columns(5:end)))';
    if numbers(3) ~= 0
      failed(set) = true;
      failure{set} = 'refused by the runner (see the status file)';
    elseif numbers(2) > 0
      failed(set) = true;
      failure{set} = sprintf ('%d failed solver steps, the first at t = %s', numbers(2), ...
                              fields{columns(3)});
    end
  end
  if ~all (seen)
    error ('%s: status_file lacks set %d (of %d)', who, find (~seen, 1), m);
  end
end
