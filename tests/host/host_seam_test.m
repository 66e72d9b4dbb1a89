% The host seam under Octave: values cross both ways, errors carry the
% identifier and the function's name once, console text reaches Octave.
a = magic(4);
assert(isequal(hostprobe('copy', a), a));
assert(isequal(size(hostprobe('copy', zeros(0, 3))), [0 3]));

try
  hostprobe('fail');
  error('hostprobe did not fail');
catch err
  assert(strcmp(err.identifier, 'hostprobe:fail'), err.identifier);
  assert(strcmp(err.message, 'hostprobe: failed as asked (100% sure)'), err.message);
end

out = evalc('hostprobe(''print'', 3, -1);');
assert(strcmp(out, sprintf('TF 3: -1\n')), out);

rand('state', 7);
u = hostprobe('rand', 5);
rand('state', 7);
assert(isequal(u, rand(1, 5)));
disp('host seam: all checks passed');
