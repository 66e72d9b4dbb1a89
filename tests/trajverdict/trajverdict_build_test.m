function trajverdict_build_test (model, states, params, data)
  % The build of MODEL on the path loads, describes itself in its help text
  % and checks formulas on the model's default data (files DATA_params.txt
  % and DATA_x0.txt).
  p = load ([data '_params.txt']);
  x0 = load ([data '_x0.txt']);
  assert (numel (p) == params && numel (x0) == states);

  text = evalc ('help trajverdict');
  assert (! isempty (strfind (text, ['"' model '"'])), text);
  assert (! isempty (strfind (text, sprintf ('STATE_COUNT = %d', states))), text);
  assert (! isempty (strfind (text, sprintf ('%d rate parameters', params))), text);

  % Every default amount is finite and not negative, so the first two hold
  % and the third fails at once.
  v = trajverdict (p, x0, 10, {'[1,0,-1]', sprintf('G{5}[%d,0,-1]', states), '[1,-2,-1.5]'}, 1);
  assert (isequal (v, [1 1 0]), mat2str (v));

  if (strcmp (model, 'decay3'))
    % A -> B -> C at rates 0.5 and 0.1 from A = 1: A(t) = exp(-t/2). Step 3
    % reads the state after one step, step 5 after three.
    a1 = exp (-0.5);
    a3 = exp (-1.5);
    v = trajverdict (p, x0, 10, {sprintf('I{3}[1,%.6f,%.6f]', a1 - 1e-4, a1 + 1e-4), ...
                                 sprintf('I{5}[1,%.6f,%.6f]', a3 - 1e-4, a3 + 1e-4), ...
                                 'G{10}(([1,0,1])&([3,0,1]))'}, 1);
    assert (isequal (v, [1 1 1]), mat2str (v));
  end
  printf ('trajverdict (%s): all checks passed\n', model);
end
