function h = plot_band (x, y, colour, alpha)
% PLOT_BAND  Draw a translucent rectangle, clipped to the axes' limits.
%
%   h = plot_band (x, y, colour)
%   h = plot_band (x, y, colour, alpha)
%
%   Shades the rectangle X(1) <= x <= X(2), Y(1) <= y <= Y(2) of the current
%   axes in COLOUR (an RGB row, values in [0, 1]) with opacity ALPHA
%   (default 0.35), without an edge, and returns the patch handle (for a
%   legend). An infinite end (-Inf or Inf) lies on the axes' edge, and an
%   end beyond the limits is cut there, so a band never widens the axes:
%   set the limits (xlim, ylim) before drawing bands. Use Y = [-Inf Inf] for
%   a span of the x axis (a time window), X = [-Inf Inf] for a band of
%   values. Bands drawn later lie on top; draw wide ones first.
%
%   Example
%     plot (0:10, sin (0:10)); xlim ([0 10]); ylim ([-1.2 1.2]); hold on;
%     plot_band ([-Inf Inf], [0.5 Inf], [1 0.8 0.4]);   % y >= 0.5
%     plot_band ([2 4], [-Inf Inf], [0.6 0.6 0.6], 0.2); % a window in x
%
% See also PLOT_FIGURE, PLOT_SAVE_PNG, PLOT_COLOURS.
  who = 'plot_band';
  if nargin < 3
    error ('%s: usage: h = plot_band (x, y, colour, alpha)', who);
  end
  if nargin < 4
    alpha = 0.35;
  end
  x = interval (x, 'x', who);
  y = interval (y, 'y', who);
  if ~isnumeric (colour) || ~isreal (colour) || numel (colour) ~= 3 ...
     || any (~(colour(:) >= 0 & colour(:) <= 1))
    error ('%s: colour must be an RGB triple with values in [0, 1]', who);
  end
  if ~isnumeric (alpha) || ~isreal (alpha) || numel (alpha) ~= 1 || ~(alpha >= 0 && alpha <= 1)
    error ('%s: alpha must be a number in [0, 1]', who);
  end
  x = clip (x, xlim ());
  y = clip (y, ylim ());
  h = patch ([x(1) x(2) x(2) x(1)], [y(1) y(1) y(2) y(2)], colour(:)', ...
             'facealpha', alpha, 'edgecolor', 'none', 'linestyle', 'none');
end

function v = interval (v, name, who)
  if ~isnumeric (v) || ~isreal (v) || numel (v) ~= 2 || any (isnan (v(:))) || v(1) > v(2)
    error ('%s: %s must be [low high] with low <= high (Inf allowed, no NaN)', who, name);
  end
  v = double (v(:))';
end

% An empty intersection gives a band of no width on the nearer edge.
function v = clip (v, limits)
  v = min (max (v, limits(1)), limits(2));
end
