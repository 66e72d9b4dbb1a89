% trajverdict in Octave, 32-state build: the run loop's steps, flags and
% summary lines, the shapes of the result, and verdicts on the demo's data
% checked against an independent lsode integration of the same equations.
here = fileparts (mfilename ('fullpath'));
data = fullfile (here, '..', '..', 'examples', 'data');
p = load (fullfile (data, 'model32_params.txt'));
x0 = load (fullfile (data, 'model32_x0.txt'));
always = '[1,0,1e9]';  % holds for every amount the model produces
never = '[1,-2,-1.5]';

% With dt = 0 every simulated step fails at once, prints "Error..." and
% leaves the state alone, so the console counts the simulated steps. The
% one warning per call that says so is silenced here (and checked below).
warning ('off', 'trajverdict:solverFailure');
function [v, steps, summary] = run_counted (p, x0, nsteps, formulas)
  out = evalc ('v = trajverdict (p, x0, nsteps, formulas, 0);');
  steps = numel (strfind (out, "Error...\n"));
  summary = strrep (out, "Error...\n", '');
end

% nsteps = 3: G is decided by the final-step flag of step 3; I{9} keeps the
% run going into step 4, after which the summary lines appear.
[v, steps, summary] = run_counted (p, x0, 3, {['G' always], ['I{9}' always], ['I{2}' always]});
assert (isequal (v, [1 -1 1]));
assert (steps == 4);
assert (strcmp (summary, sprintf ('TF 0: 1\nTF 1: -1\nTF 2: 1\n')), summary);

[v, steps, summary] = run_counted (p, x0, 3, {['G' always], ['G{2}' always], never});
assert (isequal (v, [1 1 0]) && steps == 3 && isempty (summary));

% I{5} is decided only by the update of step 4, which carries no flag.
[v, steps, summary] = run_counted (p, x0, 3, {['I{5}' always]});
assert (isequal (v, 1) && steps == 4 && strcmp (summary, sprintf ('TF 0: 1\n')));

cases = {
  % nsteps  verdicts  simulated steps  summary printed
  2.9,      1,        2,               false
  2,        1,        2,               false
  0,        -1,       1,               true
  -0.5,     -1,       1,               true
  -4,       -1,       0,               true
};
for i = 1:rows (cases)
  [v, steps, summary] = run_counted (p, x0, cases{i, 1}, {['G' always]});
  assert (isequal (v, cases{i, 2}) && steps == cases{i, 3}, 'nsteps %g', cases{i, 1});
  assert (isempty (summary) != cases{i, 4}, 'nsteps %g', cases{i, 1});
end

[v, steps, summary] = run_counted (p, x0, -1, {});
assert (isequal (size (v), [1 0]) && steps == 0 && isempty (summary));
assert (isequal (size (trajverdict (p, x0, 3, {never}, 1)), [1 1]));
formulas = {never, always, ['F{3}' never], ['I{2}' always]};
assert (isequal (trajverdict (p, x0, 5, formulas, 1), [0 1 0 1]));
assert (isequal (trajverdict (p, x0, 5, fliplr (formulas), 1), [1 0 1 0]));
assert (isequal (trajverdict (p, x0, 5, formulas', 1), [0 1 0 1]));  % storage order of the cells

% Verdicts on the demo's data against an lsode trajectory. Update 1 reads
% x0, update s >= 2 the state after s - 2 steps of length dt.
dt = 1;
N = 60;
lsode_options ('relative tolerance', 1e-10);
lsode_options ('absolute tolerance', 1e-12);
X = lsode (@(x, t) model32_rhs (x, p), x0(:), (0:N) * dt);
seen = @(s) X(max (s - 1, 1), :);
range = max (X) - min (X);
[~, k] = max (range ./ max (abs (X)));  % the species that changes most
lo = min (X(:, k));
hi = max (X(:, k));
mid = (lo + hi) / 2;
rising = X(end, k) > X(1, k);
[~, s] = max (abs (diff (X(:, k))));  % the step where it changes fastest
s = s + 1;
band = @(v) sprintf ('[%d,%.12g,%.12g]', k, v - 0.05 * abs (X(s, k) - X(s - 1, k)), ...
                     v + 0.05 * abs (X(s, k) - X(s - 1, k)));
if rising
  crosses = sprintf ('F{%d}[%d,%.12g,-1]', N, k, mid);
else
  crosses = sprintf ('F{%d}[%d,0,%.12g]', N, k, mid);
end
formulas = {
  crosses,                                                  1
  sprintf('G{%d}[%d,%.12g,%.12g]', N, k, lo - 0.1 * range(k), hi + 0.1 * range(k)),  1
  sprintf('G{%d}[%d,%.12g,%.12g]', N, k, lo - 0.1 * range(k), mid),                  0
  sprintf('I{%d}%s', s + 1, band (X(s, k))),               1   % reads the state after s - 1 steps
  sprintf('I{%d}%s', s, band (X(s, k))),                   0   % one step too early
};
v = trajverdict (p, x0, N + 5, formulas(:, 1)', dt);
assert (isequal (v, [formulas{:, 2}]), sprintf ('%s -> %d\n', [formulas(:, 1)'; num2cell(v)]{:}));
disp ('trajverdict (32 states): all checks passed');
