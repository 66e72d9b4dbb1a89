function state = random_state (state)
  % Reads (no argument) or restores (one argument) the state of the
  % generator behind rand, on Octave and on MATLAB.
  on_octave = exist ('OCTAVE_VERSION', 'builtin') > 0;
  if nargin == 0
    if on_octave
      state = rand ('state');
    else
      state = rng ();
    end
  elseif on_octave
    rand ('state', state);
  else
    rng (state);
  end
end
