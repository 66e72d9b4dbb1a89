function replace_file (from, to, who)
  % Renames FROM to TO, replacing TO, without a shell and without reading
  % either name as a pattern: the names are data, whatever they hold. On
  % failure FROM is removed and the error names TO.
  if exist ('OCTAVE_VERSION', 'builtin') > 0
    [failed, message] = rename (from, to);
    moved = failed == 0;
  else
    % java.io.File.renameTo is rename(2) on POSIX systems; no shell runs.
    target = java.io.File (to);
    if ispc () && target.exists ()
      target.delete ();  % Windows renames only onto a free name
    end
    moved = java.io.File (from).renameTo (target);
    message = 'the rename failed';
  end
  if ~moved
    remove_file (from);
    error ('%s: cannot replace the checkpoint %s: %s', who, to, message);
  end
end

function remove_file (name)
  % Neither unlink nor java.io.File.delete reads the name as a pattern.
  if exist ('OCTAVE_VERSION', 'builtin') > 0
    unlink (name);
  else
    java.io.File (name).delete ();
  end
end
