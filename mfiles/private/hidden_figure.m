function [fig, close_it] = hidden_figure (width, height)
  % An invisible figure of WIDTH x HEIGHT pixels (as save_png writes it)
  % that is closed when CLOSE_IT is cleared. Without a display, Octave draws
  % it with gnuplot, which needs no window system.
  properties = {'visible', 'off', 'position', [0 0 width height], ...
                'paperunits', 'inches', 'paperposition', [0 0 width height] / 72};
  if exist ('OCTAVE_VERSION', 'builtin') > 0 && isempty (getenv ('DISPLAY')) ...
     && any (strcmp (available_graphics_toolkits (), 'gnuplot'))
    properties(end + 1:end + 2) = {'__graphics_toolkit__', 'gnuplot'};
  end
  % gnuplot's notice that another toolkit is recommended is no news here.
  quiet = warning ('off', 'Octave:gnuplot-graphics');
  fig = figure (properties{:});
  warning (quiet);
  close_it = onCleanup (@() close (fig));
end
