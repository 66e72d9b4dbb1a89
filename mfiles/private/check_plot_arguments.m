function check_plot_arguments (result, file, who)
  % The search pictures take a paramsearch result and a PNG file name.
  if ~isstruct (result) || numel (result) ~= 1 ...
     || ~all (isfield (result, {'history', 'problem', 'params'}))
    error ('%s: result must be the struct paramsearch returns', who);
  end
  check_output_file (file, 'file', 'PNG', who);
end
