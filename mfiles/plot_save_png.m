function plot_save_png (fig, file, who)
% PLOT_SAVE_PNG  Write a figure to a PNG file, also without a display.
%
%   plot_save_png (fig, file)
%   plot_save_png (fig, file, who)
%
%   Writes the figure FIG to the PNG file FILE at 72 pixels per inch of its
%   paper size, so a figure from plot_figure (w, h) gives a w x h image.
%   Under gnuplot (no display) the picture is rendered by gnuplot's cairo
%   terminal with the FreeFont faces, which needs neither a window system
%   nor Ghostscript. The image is rendered to a temporary file first and
%   then copied into FILE, so FILE is written only when there is a picture,
%   and its name never reaches gnuplot or a shell. FILE may be a new file
%   or an existing regular file; a folder, a device or a symbolic link is
%   refused. WHO (default 'plot_save_png') names the caller in errors.
%
% See also PLOT_FIGURE, PLOT_COLOURS, PLOT_BAND.
  if nargin < 3
    who = 'plot_save_png';
  end
  if nargin < 2
    error ('%s: usage: plot_save_png (fig, file)', who);
  end
  if ~(numel (fig) == 1 && ishghandle (fig) && strcmp (get (fig, 'type'), 'figure'))
    error ('%s: fig must be the handle of an open figure', who);
  end
  check_output_file (file, 'file', 'PNG', who);
  format = {'-dpng', '-r72'};
  if exist ('OCTAVE_VERSION', 'builtin') > 0 && strcmp (get (fig, '__graphics_toolkit__'), 'gnuplot')
    format = {'-dpngcairo'};
  end
  scratch = [tempname() '.png'];
  remove_scratch = onCleanup (@() remove_if_there (scratch));
  quiet = warning ('off', 'print:nogs');
  restore = onCleanup (@() warning (quiet));
  locale = utf8_locale ();
  try
    print (fig, format{:}, scratch);
  catch err
    error ('%s: cannot render the picture for %s: %s', who, file, err.message);
  end
  listing = dir (scratch);
  if isempty (listing) || listing.bytes == 0
    error ('%s: printing wrote no image for %s', who, file);
  end
  copy_bytes (scratch, file, who);
end

function copy_bytes (from, to, who)
  source = fopen (from, 'r');
  if source < 0
    error ('%s: cannot read the rendered picture %s', who, from);
  end
  bytes = fread (source, Inf, 'uint8=>uint8');
  fclose (source);
  [target, message] = fopen (to, 'w');
  if target < 0
    error ('%s: cannot write %s: %s', who, to, message);
  end
  written = fwrite (target, bytes, 'uint8');
  if fclose (target) ~= 0 || written ~= numel (bytes)
    error ('%s: writing %s failed (disk full?)', who, to);
  end
end

function remove_if_there (file)
  if exist (file, 'file')
    delete (file);
  end
end
