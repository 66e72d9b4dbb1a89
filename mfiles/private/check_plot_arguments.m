function check_plot_arguments (result, file, who)
  % The plotting helpers take a paramsearch result and a PNG file name.
  if ~isstruct (result) || ~all (isfield (result, {'history', 'problem', 'params'}))
    error ('%s: result must be the struct paramsearch returns', who);
  end
  if ~ischar (file) || isempty (file) || size (file, 1) ~= 1
    error ('%s: file must be the name of the PNG file to write', who);
  end
end
