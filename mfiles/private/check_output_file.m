function check_output_file (file, name, kind, who)
  % A file name the user gave for a KIND file ('PNG', 'CSV'): one row of
  % text that names a new file in an existing folder or an existing regular
  % file (never a folder, a device or a link, which writing would follow).
  if ~ischar (file) || isempty (file) || size (file, 1) ~= 1
    error ('%s: %s must be the name of the %s file to write', who, name, kind);
  end
  folder = fileparts (file);
  if ~isempty (folder) && exist (folder, 'dir') ~= 7
    error ('%s: %s ''%s'': the folder ''%s'' does not exist', who, name, file, folder);
  end
  if exist ('OCTAVE_VERSION', 'builtin') > 0
    [info, failed] = lstat (file);
    if ~failed && ~S_ISREG (info.mode)
      error ('%s: %s ''%s'' exists and is not a regular file (a folder, device or link); give another name', ...
             who, name, file);
    end
  elseif exist (file, 'dir') == 7
    error ('%s: %s ''%s'' is a folder', who, name, file);
  end
end
