function names = simulation_option_names ()
  % The problem fields handed to trajverdict and trajverdict_batch as they
  % are: their own options reader checks them, so a search accepts what
  % they accept and reports their refusal under the field's name.
  names = {'integration', 'reltol', 'abstol'};
end
