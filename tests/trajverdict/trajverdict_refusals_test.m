% Bad calls end with one clear message naming trajverdict once, and Octave
% keeps running; the help text describes this build.
p = ones (197, 1);
x0 = ones (1, 105);
ok = {'[1,0,2]'};
cases = {
  {p, x0, 3, ok},                                'trajverdict:usage', 'expected 5 inputs'
  {single(p), x0, 3, ok, 1},                     'trajverdict:badParams', 'params must be a real, full double array'
  {p(1:48), x0, 3, ok, 1},                       'trajverdict:badParams', 'params must hold at least 197 values (got 48)'
  {p, x0(1:32), 3, ok, 1},                       'trajverdict:badState', 'x0 must hold exactly 105 values (got 32)'
  {p, complex(x0), 3, ok, 1},                    'trajverdict:badState', 'x0 must be a real, full double array'
  {p, sparse(x0), 3, ok, 1},                     'trajverdict:badState', 'x0 must be a real, full double array'
  {p, x0, NaN, ok, 1},                           'trajverdict:badSteps', 'nsteps must be a real finite scalar'
  {p, x0, 2^31, ok, 1},                          'trajverdict:badSteps', 'nsteps must lie between'
  {p, x0, 3, ok, [1 2]},                         'trajverdict:badStepLength', 'dt must be a real finite scalar'
  {p, x0, 3, 'F[1,0,1]', 1},                     'trajverdict:badFormulas', 'formulas must be a cell array'
  {p, x0, 3, {'[1,0,1]', 7}, 1},                 'trajverdict:badFormula', 'formula 2 must be a character row vector'
  {p, x0, 3, {['[1,0,1]'; '[2,0,1]']}, 1},       'trajverdict:badFormula', 'formula 1 must be a character row vector'
  {p, x0, 3, {'[1,0,1]', '(F[1,0,1])R([2,0,1])'}, 1}, 'trajverdict:badFormula', 'formula 2 ''(F[1,0,1])R([2,0,1])'' is refused: '
  {p, x0, 3, {''}, 1},                           'trajverdict:badFormula', 'formula 1 '''' is refused: '
  {p, x0, 3, {'G[106,0,1]'}, 1},                 'trajverdict:badFormula', 'formula 1 ''G[106,0,1]'' reads state 106, but the model has 105 states'
};
for i = 1:rows (cases)
  try
    trajverdict (cases{i, 1}{:});
    error ('case %d was not refused', i);
  catch err
    assert (strcmp (err.identifier, cases{i, 2}), 'case %d: identifier %s', i, err.identifier);
    expected = ['trajverdict: ' cases{i, 3}];
    assert (strncmp (err.message, expected, numel (expected)), 'case %d: %s', i, err.message);
    assert (numel (strfind (err.message, 'trajverdict')) == 1 + numel (strfind (cases{i, 3}, 'trajverdict')));
  end
end

% Octave is still running and the plug-in still works.
assert (isequal (trajverdict (p, x0, 3, {'[1,0,2]', '[1,5,-1]'}, 1), [1 0]));

text = evalc ('help trajverdict');
assert (! isempty (strfind (text, 'STATE_COUNT = 105')), text);
assert (! isempty (strfind (text, '197 rate parameters')), text);
assert (! isempty (strfind (text, '-1 = undecided')), text);
disp ('trajverdict refusals: all checks passed');
