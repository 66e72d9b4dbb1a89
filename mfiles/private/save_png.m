function save_png (fig, file, who)
  % Writes FIG to the PNG file FILE at 72 pixels per inch of its paper size,
  % the resolution of gnuplot's cairo terminal. That terminal renders PNG
  % without Ghostscript; the warning that Ghostscript is missing is silenced
  % for the length of the call.
  format = {'-dpng', '-r72'};
  if exist ('OCTAVE_VERSION', 'builtin') > 0 && strcmp (get (fig, '__graphics_toolkit__'), 'gnuplot')
    format = {'-dpngcairo'};
  end
  quiet = warning ('off', 'print:nogs');
  restore = onCleanup (@() warning (quiet));
  try
    print (fig, format{:}, file);
  catch err
    error ('%s: cannot write %s: %s', who, file, err.message);
  end
  listing = dir (file);
  if isempty (listing) || listing.bytes == 0
    error ('%s: printing wrote no image to %s', who, file);
  end
end
