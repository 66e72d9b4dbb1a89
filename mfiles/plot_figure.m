function [fig, close_it] = plot_figure (width, height)
% PLOT_FIGURE  An invisible figure for a PNG picture, also without a display.
%
%   [fig, close_it] = plot_figure (width, height)
%
%   Opens an invisible figure of WIDTH x HEIGHT pixels, the size
%   plot_save_png writes it at, and returns it with CLOSE_IT, an onCleanup
%   object that closes the figure when it is cleared or goes out of scope
%   (so an error while drawing leaves no figure behind). Without a display
%   (octave-cli, a cluster node) the figure is drawn by gnuplot, which
%   needs no window system.
%
%   Example
%     [fig, close_it] = plot_figure (600, 400);
%     plot (1:10, (1:10) .^ 2);
%     plot_save_png (fig, 'squares.png');
%
% See also PLOT_SAVE_PNG, PLOT_COLOURS, PLOT_BAND.
  who = 'plot_figure';
  if nargin ~= 2
    error ('%s: usage: [fig, close_it] = plot_figure (width, height)', who);
  end
  pixels (width, 'width', who);
  pixels (height, 'height', who);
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
  close_it = onCleanup (@() close_if_open (fig));
end

function pixels (value, name, who)
  if ~isnumeric (value) || ~isreal (value) || numel (value) ~= 1 || value ~= fix (value) ...
     || value < 16 || value > 20000
    error ('%s: %s must be a whole number of pixels from 16 to 20000', who, name);
  end
end

% The user may have closed the figure already.
function close_if_open (fig)
  if ishghandle (fig)
    close (fig);
  end
end
