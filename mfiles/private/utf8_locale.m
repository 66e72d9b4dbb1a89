function restore = utf8_locale ()
  % Gives the processes started from here (gnuplot, which prints the
  % pictures) a UTF-8 locale when the session has none, as in a container,
  % a chroot or CI: in the C locale gnuplot cannot convert the degree sign
  % of its default encoding and says so on every picture. The previous
  % LC_ALL comes back when RESTORE is cleared.
  previous = getenv ('LC_ALL');
  effective = previous;
  if isempty (effective)
    effective = getenv ('LC_CTYPE');
  end
  if isempty (effective)
    effective = getenv ('LANG');
  end
  if ! isempty (regexpi (effective, 'utf-?8', 'once'))
    restore = onCleanup (@() []);
    return;
  end
  setenv ('LC_ALL', 'C.UTF-8');
  if isempty (previous)
    restore = onCleanup (@() unsetenv ('LC_ALL'));
  else
    restore = onCleanup (@() setenv ('LC_ALL', previous));
  end
end
