% penrank and blendstep under Octave: shapes, permutations, repeatability,
% agreement draw for draw with the m-code versions in tests/reference/, usage messages
% and refusals.
1;

function expect_error (call, id, message)
  try
    call ();
  catch err
    assert (err.identifier, id);
    assert (err.message, message);
    return;
  end
  error ('no error raised; expected "%s"', message);
end

% Realistic populations: normal objectives, about half of them feasible.
function [f, phi] = population (n)
  f = randn (n, 1);
  phi = max (0, randn (n, 1));
end

%% Shapes
assert (size (penrank (zeros (0, 1), [], 0.45)), [0 1]);
assert (size (penrank (zeros (0, 3), 1, 0.45)), [0 1]);
assert (penrank ([5 1 3], 1, 0.45), 1);
assert (penrank (magic (4), zeros (4, 1), 1), [4; 2; 3; 1]);  % ranked by the first column
assert (penrank ([2; 1], [0 0], [1 0]), [2; 1]);                % phi of any shape, pf's first value
for shape = {[0 3], [3 0], [0 0], [5 7], [1 4]}
  assert (size (blendstep (rand (shape{1}))), shape{1});
end
assert (size (blendstep (ones (2, 3, 4))), [2 3 4]);            % every dimension kept
assert (blendstep ([1 -2 3.5]), [1 -2 3.5]);                    % one row: every partner is itself

%% Every ranking is a permutation of 1..n
for trial = 1:60
  n = 1 + mod (trial * 7, 50);
  [f, phi] = population (n);
  I = penrank (f, phi, rand ());
  assert (sort (I), (1:n)');
end

%% Repeatable under a fixed rand state, and the same as the m-code, draw for draw
for n = [1 2 3 10 40]
  [f, phi] = population (n);
  for pf = [0.45 0 1 NaN]
    rand ('state', 42);
    I = penrank (f, phi, pf);
    after = rand ();
    rand ('state', 42);
    assert (penrank (f, phi, pf), I);
    rand ('state', 42);
    assert (penrank_m (f, phi, pf), I);
    assert (rand (), after);  % both consumed the same draws
  end
end
[f, phi] = population (20);
rand ('seed', 3);
I = penrank (f, phi, 0.45);
rand ('seed', 3);
assert (penrank (f, phi, 0.45), I);

for shape = {[6 4], [1 5], [5 1], [0 3], [37 11]}
  eta = randn (shape{1});
  rand ('state', 7);
  blended = blendstep (eta);
  after = rand ();
  rand ('state', 7);
  assert (blendstep (eta), blended);
  rand ('state', 7);
  assert (blendstep_m (eta), blended);  % exact: same draws, same arithmetic
  assert (rand (), after);
end

%% Usage messages
usage = 'penrank: usage: I = penrank(f,phi,pf) ;';
expect_error (@() penrank (), '', usage);
expect_error (@() penrank (1, 0), '', usage);
expect_error (@() penrank (1, 0, 0.45, 1), '', usage);
expect_error (@() blendstep (), '', 'blendstep: usage: eta = blendstep(eta);');
assert (size (blendstep (ones (2, 3), 'ignored', 4)), [2 3]);

%% Arguments that cannot be read as real, full doubles are refused
bad_kinds = {sparse([1; 2]), [1; 2i], single([1; 2]), int32([1; 2]), [true; false], ['a'; 'b'], {1; 2}};
for k = 1:numel (bad_kinds)
  bad = bad_kinds{k};
  expect_error (@() penrank (bad, [0; 0], 0.45), 'penrank:badArgument', ...
                'penrank: f must be a real, full double array');
  expect_error (@() penrank ([1; 2], bad, 0.45), 'penrank:badArgument', ...
                'penrank: phi must be a real, full double array');
  expect_error (@() penrank ([1; 2], [0; 0], bad), 'penrank:badArgument', ...
                'penrank: pf must be a real, full double value');
  expect_error (@() blendstep (bad), 'blendstep:badArgument', ...
                'blendstep: eta must be a real, full double matrix');
end
expect_error (@() penrank ([1; 2; 3], [0 0], 0.45), 'penrank:badArgument', ...
              'penrank: phi must hold at least 3 values, one per row of f (got 2)');
expect_error (@() penrank (zeros (3, 0), [0 0 0], 0.45), 'penrank:badArgument', ...
              'penrank: f must have at least one column (got 3x0)');
expect_error (@() penrank ([1; 2], [0; 0], []), 'penrank:badArgument', 'penrank: pf must not be empty');
% Empty, so cheap to build, but more rows than a 32-bit count can hold.
expect_error (@() penrank (zeros (2^31, 0), 1, 0.45), 'penrank:badArgument', ...
              'penrank: f must have fewer than 2^31 rows (got 2147483648)');
expect_error (@() blendstep (zeros (2^31, 0)), 'blendstep:badArgument', ...
              'blendstep: eta must have fewer than 2^31 entries, rows and columns (got 2147483648x0)');

%% The help files beside the plug-ins
assert (! isempty (strfind (evalc ('help penrank'), '0.45')));
assert (! isempty (strfind (evalc ('help blendstep'), 'rand(''state''')));

disp ('operators: all checks passed');
