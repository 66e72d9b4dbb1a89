function text = plot_text (varargin)
% PLOT_TEXT  Make texts safe for a title, label or legend of a picture.
%
%   text = plot_text (line)
%   text = plot_text (line1, line2, ...)
%
%   Octave's gnuplot drawing hands every title, label and legend text to
%   gnuplot inside its commands, where a double quote ends the text and a
%   backquote runs a shell command. plot_text keeps letters, digits,
%   blanks, the punctuation a formula or a name uses and the characters
%   past ASCII (UTF-8), replaces every other character (quotes, backquotes,
%   backslashes, control characters, ...) with '?', and joins several
%   lines into one text with line breaks. Show
%   the result with the 'interpreter' 'none', as the pictures of this
%   project do, so that underscores stay underscores:
%     title (plot_text (name, 'second line'), 'interpreter', 'none');
%   Any text from outside the program (names, file names, formulas) should
%   pass through it before it is drawn.
%
% See also PLOT_FIGURE, PLOT_SAVE_PNG.
  who = 'plot_text';
  if nargin < 1
    error ('%s: usage: text = plot_text (line, ...)', who);
  end
  for k = 1:nargin
    line = varargin{k};
    if ~ischar (line) || size (line, 1) > 1
      error ('%s: line %d must be a row of text', who, k);
    end
    % Bytes past ASCII are the parts of UTF-8 characters (a unit such as
    % micromolar); gnuplot shows them as they are.
    safe = isletter (line) | (line >= '0' & line <= '9') | double (line) > 127 ...
           | ismember (line, ' _-+*/.,:;=<>()[]{}|!~&%#''^?');
    line(~safe) = '?';
    varargin{k} = line;
  end
  % gnuplot reads the two characters \n in its double-quoted texts as a
  % line break (strjoin would turn them into a newline, which ends a
  % gnuplot command).
  text = varargin{1};
  for k = 2:nargin
    text = [text, '\', 'n', varargin{k}];
  end
end
