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

% The stl dialect's outline: states, bands and spans in model time for the
% step length given, states by the model's names.
[d, o] = trajformula ('eventually[0,5](always[1,2.5] ERK_PP > 0.1) and x[3] < 2', ...
                      'logic', 'stl', 'model', 'model105', 'dt', 0.5);
assert (strncmp (d, 'stl dialect', 11));
% The description reads the intervals for that step length too.
assert (strncmp (d, 'stl dialect reads: ', 19) && ~isempty (strfind (d, 'step length of 0.5')), d);
assert (o.states, [3 40]);
assert ([o.bands.state], [40 3]);
assert ([o.bands.low; o.bands.high], [0.1 -Inf; Inf 2]);
assert ({o.spans.name}, {'eventually[0,5]', 'always[1,2.5]'});
assert ([o.spans.first; o.spans.last], [0 1; 5 7.5]);
refusals = {{'always[0,0.3](x[1] > 0)', 'dt', 0.5, 'logic', 'stl'}, 'trajformula:badFormula'; ...
            {'F{3}[1,0,1]'}, 'trajformula:badOutput'; ...
            {'x[1] > 0', 'logic', 'stl', 'dt', -1}, 'trajformula:badOption'};
for r = 1:rows (refusals)
  try
    [~, o] = trajformula (refusals{r, 1}{:});
    error ('trajformula accepted %s', refusals{r, 1}{1});
  catch err
    assert (err.identifier, refusals{r, 2});
  end
end

% Names given as a list read as the model's do.
[~, listed] = trajformula ('always[0,2](B > A)', 'logic', 'stl', 'names', {'A', 'B'});
assert (listed.states, [1 2]);
try
  [~, o] = trajformula ('always[0,2](x[3] > 0)', 'logic', 'stl', 'names', {'A', 'B'});
  error ('a third state of a two-state list was accepted');
catch err
  assert (err.identifier, 'trajformula:badFormula');
end
