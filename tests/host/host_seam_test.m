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
% Texts are read whole, a NUL included; shapes keep every dimension.
assert(hostprobe('length', ['ab' char(0) 'cd']) == 5);
assert(isequal(size(hostprobe('shape', ones(2, 3, 4))), [2 3 4]));
assert(isequal(size(hostprobe('shape', zeros(0, 3))), [0 3]));

% Structs both ways; warnings with identifiers, named once.
s = hostprobe('struct');
assert(isequal(s, struct('number', 1, 'text', 'x', 'flag', true)));
assert(isequal(hostprobe('field', struct('a', [4 5]), 'a'), [4 5]));
assert(isequal(hostprobe('field', struct('a', [4 5]), 'b'), 0));
lastwarn('');
hostprobe('warn');
[msg, id] = lastwarn();
assert(strcmp(id, 'hostprobe:warned'), id);
assert(strcmp(msg, 'hostprobe: warned as asked'), msg);
assert(islogical(hostprobe('poll')) && ! hostprobe('poll'));
disp('host seam: all checks passed');
