% The solver's tolerances per call ('reltol', 'abstol') on the decay chain
% A -> B -> C, whose A(t) = exp(-k1 t) and B(t) are known exactly: tighter
% tolerances bring the trajectory closer to them, the defaults are the
% model's own (the call without the options gives the same bits as the one
% that names 1e-6 and 1e-10), and the batch takes the same options.
p = [0.5; 0.1];
x0 = [1; 0; 0];
f = {'G{40}[A,0,-1]'};
[~, plain] = trajverdict (p, x0, 40, f, 0.5);
[~, named] = trajverdict (p, x0, 40, f, 0.5, 'reltol', 1e-6, 'abstol', 1e-10);
[~, tight] = trajverdict (p, x0, 40, f, 0.5, 'reltol', 1e-11, 'abstol', 1e-14);
[~, loose] = trajverdict (p, x0, 40, f, 0.5, 'reltol', 1e-3, 'abstol', 1e-6);
assert (isequal (plain.trajectory, named.trajectory), 'the defaults are 1e-6 and 1e-10');
t = plain.times;
exact = [exp(-p(1) * t); p(1) / (p(2) - p(1)) * (exp(-p(1) * t) - exp(-p(2) * t))];
err = @(d) max (max (abs (d.trajectory(1:2, :) - exact)));
assert (err (tight) < err (plain) / 100, 'tight %g, default %g', err (tight), err (plain));
assert (err (plain) < err (loose) / 10, 'default %g, loose %g', err (plain), err (loose));
[~, D] = trajverdict_batch ([p p], x0, 40, f, 0.5, 'trajectory', true, 'reltol', 1e-11, 'abstol', 1e-14);
assert (isequal (D(2).trajectory, tight.trajectory), 'the batch takes the same tolerances');
