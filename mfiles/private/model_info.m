function info = model_info (who)
  % The names of the model whose build is first on the path, and the label
  % of its time axis: 'time (UNIT)' when the model knows its time unit,
  % 'time' otherwise.
  try
    info = trajverdict ('info');
  catch err
    error ('%s: the model build does not describe itself (trajverdict (''info'')): %s', ...
           who, err.message);
  end
  info.time_label = 'time';
  if isfield (info, 'time_unit') && ischar (info.time_unit) && ~isempty (info.time_unit)
    info.time_label = sprintf ('time (%s)', info.time_unit);
  end
end
