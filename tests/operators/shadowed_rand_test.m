% A user's own rand.m on the path shadows the built-in rand: the plug-ins take
% its reply only if it is a real double array of enough values in [0, 1), and
% otherwise end the call with a clear error. Both ask for 4 draws here.
1;

function expect_error (call, id, message)
  try
    call ();
  catch err
    assert (err.identifier, id);
    if (! isempty (message))
      assert (err.message, message);
    end
    return;
  end
  error ('no error raised; expected "%s"', message);
end

global shadow_rand_reply
calls = {@() penrank ([5; 4; 3; 2; 1], zeros (5, 1), 0.45), 'penrank';
         @() blendstep ([1 3; 2 4]), 'blendstep'};
ending_in = @(d, last) [0.5 * ones(1, d(2) - 1), last];
bad_replies = {
  @(d) 0.5 * ones (1, d(2) - 1),  'rand returned 3 values where 4 were asked';
  @(d) ending_in (d, 1),          'rand returned 1 as value 4; draws must lie in [0, 1)';
  @(d) ending_in (d, -0.5),       'rand returned -0.5 as value 4; draws must lie in [0, 1)';
  @(d) ending_in (d, NaN),        'rand returned nan as value 4; draws must lie in [0, 1)';
  @(d) single (ending_in (d, 0)), 'rand must return a real, full double array';
  @(d) int32 (zeros (d)),         'rand must return a real, full double array';
  @(d) repmat ('x', d),           'rand must return a real, full double array';
  @(d) ending_in (d, 0.5i),       'rand must return a real, full double array';
  @(d) sparse (ending_in (d, 0)), 'rand must return a real, full double array';
  @(d) num2cell (ending_in (d, 0)), 'rand must return a real, full double array';
};

warning ('off', 'Octave:shadowed-function');
shadow = fullfile (fileparts (mfilename ('fullpath')), 'shadow_rand');
addpath (shadow);
unwind_protect
  for c = 1:rows (calls)
    [call, name] = calls{c, :};
    for r = 1:rows (bad_replies)
      shadow_rand_reply = bad_replies{r, 1};
      expect_error (call, [name ':badRand'], [name ': ' bad_replies{r, 2}]);
    end
    % A rand that fails ends the call with its own error.
    shadow_rand_reply = @(d) error ('shadow:rand', 'broken rand');
    expect_error (call, 'shadow:rand', 'broken rand');
    % A good reply of another shape is used as it is.
    shadow_rand_reply = @(d) zeros (d(2) + 2, 1);
    call ();
  end
  shadow_rand_reply = @(d) zeros (1, d(2));
  assert (penrank ([3; 1; 2], [1; 1; 1], 0.5), [2; 3; 1]);  % every draw 0: ranked by objective
  assert (blendstep ([1 3; 2 4]), [1 3; 1.5 3.5]);          % every partner is row 1
unwind_protect_cleanup
  rmpath (shadow);
end_unwind_protect

% The built-in rand is back.
rand ('state', 1);
I = penrank ([5; 4; 3; 2; 1], ones (5, 1), 0.45);
assert (sort (I), (1:5)');
disp ('shadowed rand: all checks passed');
