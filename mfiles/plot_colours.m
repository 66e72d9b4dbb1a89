function colours = plot_colours (n, kind)
% PLOT_COLOURS  Colours that tell n things apart, as an n x 3 RGB matrix.
%
%   colours = plot_colours (n)
%   colours = plot_colours (n, 'light')
%
%   Returns N distinct colours (rows, values in [0, 1]) for lines, marks or
%   map categories, the first ones well apart in hue and also distinct in
%   brightness (so they survive a grey-scale print). Past the twelve
%   colours of the palette the hues repeat at other brightness. With
%   'light' the colours are paler, for bands and shaded areas behind lines.
%
%   Example
%     c = plot_colours (3);
%     plot (1:10, rand (3, 10)', 'linewidth', 2); set (gca, 'colororder', c);
%
% See also PLOT_FIGURE, PLOT_SAVE_PNG, PLOT_BAND.
  who = 'plot_colours';
  if nargin < 1 || ~isnumeric (n) || ~isreal (n) || numel (n) ~= 1 || n ~= fix (n) || n < 0
    error ('%s: n must be a whole number >= 0', who);
  end
  if nargin < 2
    kind = 'strong';
  end
  if ~ischar (kind) || ~any (strcmp (kind, {'strong', 'light'}))
    error ('%s: kind must be ''strong'' or ''light''', who);
  end
  palette = [0.00 0.45 0.70; 0.90 0.62 0.00; 0.00 0.62 0.45; 0.80 0.40 0.00;
             0.34 0.71 0.91; 0.80 0.47 0.65; 0.60 0.60 0.00; 0.40 0.20 0.60;
             0.55 0.34 0.16; 0.95 0.90 0.25; 0.20 0.20 0.20; 0.65 0.00 0.15];
  rounds = floor ((0:n - 1)' / size (palette, 1));
  colours = palette(mod (0:n - 1, size (palette, 1)) + 1, :);
  % Later rounds: the same hues, darker and lighter by turns.
  shade = 1 - 0.3 * mod (rounds, 2) .* ones (1, 3);
  lift = 0.35 * (mod (rounds, 2) == 0 & rounds > 0);
  colours = colours .* shade + (1 - colours) .* (lift * ones (1, 3));
  if strcmp (kind, 'light')
    colours = 0.45 * colours + 0.55;
  end
end
