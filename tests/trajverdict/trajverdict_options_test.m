% trajverdict's options, details output and warnings in Octave (32 states).
here = fileparts (mfilename ('fullpath'));
data = fullfile (here, '..', '..', 'examples', 'data');
p = load (fullfile (data, 'model32_params.txt'));
x0 = load (fullfile (data, 'model32_x0.txt'));
f = {'G[1,0,-1]', 'I{9}[1,0,-1]'};

% quiet: no "TF" and no "Error..." lines; the same verdicts.
warning ('off', 'trajverdict:solverFailure');
loud = evalc ('v1 = trajverdict (p, x0, 3, f, 0);');
assert (! isempty (strfind (loud, 'Error...')) && ! isempty (strfind (loud, 'TF 0: 1')), loud);
% With options the call meets the rules of every extension: dt = 0 is refused.
try
  trajverdict (p, x0, 3, f, 0, 'quiet', true);
  error ('dt = 0 was accepted with options');
catch err
  assert (strcmp (err.identifier, 'trajverdict:badStepLength'), err.identifier);
  assert (strcmp (err.message, 'trajverdict: dt must be a finite number above 0 (got 0)'), err.message);
end
% Negative rates fail the solves at dt = 1.
loud = evalc ('v1 = trajverdict (-p, x0, 3, f, 1);');
assert (! isempty (strfind (loud, 'Error...')) && ! isempty (strfind (loud, 'TF 0: 1')), loud);
quiet = evalc ('v2 = trajverdict (-p, x0, 3, f, 1, ''quiet'', true);');
assert (isempty (quiet), quiet);
quiet = evalc ('v3 = trajverdict (-p, x0, 3, f, 1, struct (''Quiet'', 1));');
assert (isempty (quiet), quiet);
assert (isequal (v1, v2, v3, [1 -1]));

% One warning per call with failed solves, with an identifier.
warning ('on', 'trajverdict:solverFailure');
lastwarn ('');
evalc ('trajverdict (-p, x0, 3, {''G[1,0,-1]''}, 1, ''quiet'', true);');
[msg, id] = lastwarn ();
assert (strcmp (id, 'trajverdict:solverFailure'), id);
assert (strncmp (msg, 'trajverdict: 3 of 3 simulated steps failed (first: step 1, t = 0: ', 66), msg);
warning ('error', 'trajverdict:solverFailure');
try
  trajverdict (-p, x0, 3, {'G[1,0,-1]'}, 1, 'quiet', true);
  error ('the warning did not become an error');
catch err
  assert (strcmp (err.identifier, 'trajverdict:solverFailure'), err.identifier);
end
warning ('on', 'trajverdict:solverFailure');

% The details: what the formulas read, when, and what decided.
[v, d] = trajverdict (p, x0, 10, {'I{5}[1,0,-1]', '[1,0,2]'}, 0.5);
assert (isequal (v, [1 1]));
assert (isequal (size (d.trajectory), [32 5]) && isequal (d.times, [0 0 0.5 1 1.5]));
assert (isequal (d.trajectory(:, 1), x0(:)) && isequal (d.trajectory(:, 2), x0(:)));
assert (isequal (d.decisionSteps, [5 1]));
assert (d.status.failedSteps == 0 && isempty (d.status.firstFailure));

% Longer params are accepted and said once per session.
lastwarn ('');
trajverdict ([p(:); p(:)], x0, 3, {'[1,0,-1]'}, 1);
[msg, id] = lastwarn ();
assert (strcmp (id, 'trajverdict:extraParams'), id);
assert (! isempty (strfind (msg, 'params holds 96 values; this build (model32) reads the first 48')), msg);
lastwarn ('');
trajverdict ([p(:); p(:)], x0, 3, {'[1,0,-1]'}, 1);
assert (isempty (lastwarn ()));

% Refusals of options and of non-finite inputs.
cases = {
  {p, x0, 3, f, 1, 'quiet', 'yes'},              'trajverdict:badOption', 'option ''quiet'' must be true or false'
  {p, x0, 3, f, 1, 'integration', 'sideways'},   'trajverdict:badOption', 'option ''integration'' must be one of ''fresh'', ''continuous'', ''fast'''
  {p, x0, 3, f, 1, 'quiet'},                     'trajverdict:badOption', 'option ''quiet'' has no value'
  {p, x0, 3, f, 1, 7},                           'trajverdict:badOption', 'options must be a struct or name/value pairs'
  {p, x0, 3, f, 1, ['qu' char(0) 'iet'], true},   'trajverdict:badOption', 'unknown option ''qu\0iet'' (options: quiet, integration, logic, reltol, abstol)'
  {[p(1:2); NaN; p(4:end)], x0, 3, f, 1},        'trajverdict:badParams', 'params must be finite (params(3) is NaN)'
  {p, [Inf; x0(2:end)], 3, f, 1},                'trajverdict:badState', 'x0 must be finite (x0(1) is Inf)'
};
for i = 1:rows (cases)
  try
    trajverdict (cases{i, 1}{:});
    error ('case %d was not refused', i);
  catch err
    assert (strcmp (err.identifier, cases{i, 2}), 'case %d: %s', i, err.identifier);
    expected = ['trajverdict: ' cases{i, 3}];
    assert (strncmp (err.message, expected, numel (expected)), 'case %d: %s', i, err.message);
  end
end

% Step lengths the solver cannot resolve end promptly as failed steps.
warning ('off', 'trajverdict:solverFailure');
for dt = [5e-324, 1e300]
  tic;
  [v, d] = trajverdict (p, x0, 1, {'G[1,0,-1]'}, dt, 'quiet', true);
  assert (toc < 30, 'dt = %g took %g s', dt, toc);
  assert (d.status.failedSteps >= 1 && d.status.firstFailedStep == 1, 'dt = %g', dt);
end
% One continuous integration gives the fresh mode's verdicts here, and reads
% states within the tolerances of the fresh ones.
warning ('on', 'trajverdict:solverFailure');
g = {'F{20}[15,0.9,-1]', 'G{100}[23,0,0.5]', 'G[13,1,1]'};
[vf, df] = trajverdict (p, x0, 100, g, 1);
[vc, dc] = trajverdict (p, x0, 100, g, 1, 'integration', 'continuous');
assert (isequal (vf, vc), mat2str ([vf; vc]));
scale = max (abs (df.trajectory), 1e-3 * max (abs (df.trajectory(:))));
assert (max (max (abs (dc.trajectory - df.trajectory) ./ scale)) < 2e-3);
% So does the fast mode (exact Jacobian), and its batch gives the same.
[vx, dx] = trajverdict (p, x0, 100, g, 1, 'integration', 'fast');
assert (isequal (vf, vx), mat2str ([vf; vx]));
assert (max (max (abs (dx.trajectory - df.trajectory) ./ scale)) < 2e-3);
assert (isequal (trajverdict_batch ([p(:), p(:)], x0(:), 100, g, 1, 'integration', 'fast'), [vx(:), vx(:)]));

% The sound dialect: a wider window cannot turn true into false, and an
% operand that is decided does not stay undecided (x8 peaks above 0.97 once,
% then falls below 0.7; x13 stays 1).
texts = {'F{15}(([8,0.97,-1])&(F{90}[8,0,0.7]))', 'F{18}(([8,0.97,-1])&(F{90}[8,0,0.7]))', ...
         'I{60}(G{100}[13,0,2])'};
assert (isequal (trajverdict (p, x0, 100, texts, 1), [1 0 -1]));
assert (isequal (trajverdict (p, x0, 100, texts, 1, 'logic', 'sound'), [1 1 1]));
assert (isequal (trajverdict (p, x0, 100, {'F{60,100}[8,0,0.7]'}, 1, 'logic', 'sound'), 1));
try
  trajverdict (p, x0, 100, {'[1,0,1]&[2,0,1]'}, 1, 'logic', 'sound');
  error ('the strict reading accepted a text it reads two ways');
catch err
  assert (strcmp (err.identifier, 'trajverdict:badFormula'), err.identifier);
end
disp ('trajverdict options (32 states): all checks passed');
