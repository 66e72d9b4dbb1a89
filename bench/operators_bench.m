% Calls per second of the penrank and blendstep plug-ins side by side with
% their m-code versions (penrank_m.m and blendstep_m.m in tests/reference/),
% in one Octave session, on the benchmark program's data sizes. Run by hand
% from the source tree after a build; not a test:
%   octave-cli bench/operators_bench.m
% The plug-ins are taken from the path, else from build/octave/operators.
1;

% Repeats call for at least budget seconds (and at least twice, the first
% call being a warm-up that is not counted).
function rate = calls_per_second (call, budget)
  call ();
  count = 0;
  start = tic ();
  do
    call ();
    count++;
  until (toc (start) >= budget && count >= 2)
  rate = count / toc (start);
end

function report (label, plugin_rate, mcode_rate)
  printf ('%-18s %16.1f %16.2f %9.1fx\n', label, plugin_rate, mcode_rate, plugin_rate / mcode_rate);
end

here = fileparts (mfilename ('fullpath'));
addpath (fullfile (here, '..', 'tests', 'reference'));
if (exist ('penrank') != 3)
  addpath (fullfile (here, '..', 'build', 'octave', 'operators'));
end
budget = 2;
randn ('state', 1);
rand ('state', 1);

printf ('%-18s %16s %16s %10s\n', 'case', 'plug-in calls/s', 'm-code calls/s', 'speed-up');
% Normal objectives, about half of the candidates feasible, pf = 0.45.
for n = [30 200 1000]
  f = randn (n, 1);
  phi = max (0, randn (n, 1));
  report (sprintf ('penrank n=%d', n), calls_per_second (@() penrank (f, phi, 0.45), budget),
          calls_per_second (@() penrank_m (f, phi, 0.45), budget));
end
for shape = {[200 30], [10000 100]}
  eta = randn (shape{1});
  report (sprintf ('blendstep %dx%d', shape{1}), calls_per_second (@() blendstep (eta), budget),
          calls_per_second (@() blendstep_m (eta), budget));
end
