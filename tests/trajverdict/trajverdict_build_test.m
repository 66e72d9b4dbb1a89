function trajverdict_build_test (model, data, horizon)
  % The build of MODEL on the path loads, describes itself (trajverdict
  % ('info') and its help text) in agreement with the model's default data
  % (files DATA_params.txt and DATA_x0.txt), and checks formulas on them,
  % with states named as with indexes. The model's last state stays
  % non-negative through step HORIZON.
  p = load ([data '_params.txt']);
  x0 = load ([data '_x0.txt']);
  states = numel (x0);

  info = trajverdict ('info');
  assert (strcmp (info.name, model), info.name);
  assert (info.state_count == states && info.param_count == numel (p), ...
          '%d states, %d parameters', info.state_count, info.param_count);
  assert (iscellstr (info.state_names) && isequal (size (info.state_names), [1 states]));
  assert (iscellstr (info.param_names) && isequal (size (info.param_names), [1 numel(p)]));

  text = evalc ('help trajverdict');
  assert (! isempty (strfind (text, ['"' model '"'])), text);
  assert (! isempty (strfind (text, sprintf ('STATE_COUNT = %d', states))), text);
  assert (! isempty (strfind (text, sprintf ('%d rate parameters', numel (p)))), text);
  assert (! isempty (strfind (text, sprintf (' %d %s', states, info.state_names{end}))), text);

  % Every default amount is finite and not negative, so the first two hold
  % and the third fails at once.
  by_index = {'[1,0,-1]', sprintf('G{%d}[%d,0,-1]', horizon, states), '[1,-2,-1.5]'};
  by_name = {['[' info.state_names{1} ',0,-1]'], sprintf('G{%d}[%s,0,-1]', horizon, info.state_names{end}), ...
             ['[' info.state_names{1} ',-2,-1.5]']};
  v = trajverdict (p, x0, 10, by_index, 1);
  assert (isequal (v, [1 1 0]), mat2str (v));
  assert (isequal (trajverdict (p, x0, 10, by_name, 1), v));

  % A name the model does not have is refused, naming it.
  try
    trajverdict (p, x0, 10, {'F{3}[no_such_state_name,0,1]'}, 1);
    error ('an unknown state name was accepted');
  catch err
    assert (! isempty (strfind (err.message, 'no_such_state_name')), err.message);
  end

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
