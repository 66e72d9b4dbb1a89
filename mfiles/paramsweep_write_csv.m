function paramsweep_write_csv (result, file)
% PARAMSWEEP_WRITE_CSV  Write a paramsweep result as a CSV table.
%
%   paramsweep_write_csv (result, file)
%
%   One row per parameter set: its number, the values of the varied
%   parameters (columns named as the model names them, to 17 significant
%   digits, so the values read back exactly), the verdict of every formula
%   (columns f1, f2, ...: 1 true, 0 false, -1 undecided), with a dialect
%   that gives one the robustness of every formula (columns r1, r2, ..., to
%   17 significant digits; NaN where it is unknown) and failed (1 when the
%   set's simulation had failed solver steps or was refused). Names
%   that hold a comma or a quote are quoted as CSV quotes them. FILE must
%   be a new file or an existing regular file in an existing folder.
%
% See also PARAMSWEEP, PLOT_SWEEP_MAP.
  who = 'paramsweep_write_csv';
  if nargin < 2
    error ('%s: usage: paramsweep_write_csv (result, file)', who);
  end
  check_sweep_result (result, who);
  check_output_file (file, 'file', 'CSV', who);
  m = size (result.values, 2);
  n = size (result.verdicts, 1);
  robustness = zeros (0, m);
  if isfield (result, 'robustness')
    robustness = result.robustness;
  end
  header = [{'set'}, cellfun(@csv_field, result.names, 'UniformOutput', false), ...
            arrayfun(@(k) sprintf ('f%d', k), 1:n, 'UniformOutput', false), ...
            arrayfun(@(k) sprintf ('r%d', k), 1:size (robustness, 1), 'UniformOutput', false), ...
            {'failed'}];
  table = [1:m; result.values; result.verdicts; robustness; double(result.failed)];
  row = ['%d', repmat(',%.17g', 1, size (result.values, 1)), repmat(',%d', 1, n), ...
         repmat(',%.17g', 1, size (robustness, 1)), ',%d\n'];
  [id, message] = fopen (file, 'w');
  if id < 0
    error ('%s: cannot write %s: %s', who, file, message);
  end
  fprintf (id, '%s\n', strjoin (header, ','));
  fprintf (id, row, table);
  if fclose (id) ~= 0
    error ('%s: writing %s failed (disk full?)', who, file);
  end
end

function field = csv_field (text)
  field = text;
  if any (ismember (text, ',"')) || any (text == char (10))
    field = ['"', strrep(text, '"', '""'), '"'];
  end
end
