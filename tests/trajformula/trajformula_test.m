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
  assert (err.message, "trajformula: logic must be 'specified' or 'sound' (got 'fuzzy')");
end
