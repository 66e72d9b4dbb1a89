% trajformula in Octave: the description comes back as text or is printed,
% the dialect is chosen with 'logic', and bad calls name the function.
d = trajformula ('[1,0,1]&[2,0,1]');
assert (ischar (d) && rows (d) == 1);
assert (strncmp (d, 'specified dialect reads: [1,0,1]', 32));
assert (! isempty (strfind (d, "ignored: '&[2,0,1]' at position 8")));

d = trajformula ('([1,0,1])U{3,8}([2,0,1])', 'logic', 'sound');
lines = strsplit (d(1:end-1), "\n");
assert (lines{1}, 'sound dialect reads: ([1,0,1])U{3,8}([2,0,1])');
assert (strncmp (lines{2}, '  U{3,8}   until:', 17));

printed = evalc ("trajformula ('F{60,100}[8,0,0.7]', 'logic', 'sound')");
assert (printed, trajformula ('F{60,100}[8,0,0.7]', 'logic', 'sound'));

d = trajformula ('[1,0,1]&[2,0,1]', 'logic', 'sound');
assert (strncmp (d, 'sound dialect refuses the text: at position 1:', 46));

try
  trajformula ('[1,0,1]', 'logic', 'fuzzy');
  error ('a bad dialect was not refused');
catch err
  assert (err.identifier, 'trajformula:badOption');
  assert (err.message, "trajformula: option 'logic' must be one of 'specified', 'sound', 'stl' (got 'fuzzy')");
end

% With a model, a state may be named in either dialect.
named = trajformula ('F{20}[ERK_PP,0.1,inf]', 'logic', 'sound', 'model', 'model105');
indexed = trajformula ('F{20}[40,0.1,inf]', 'logic', 'sound');
assert (named(find (named == "\n", 1):end), indexed(find (indexed == "\n", 1):end));
