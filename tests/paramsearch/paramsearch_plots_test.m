function paramsearch_plots_test (model, folder)
  % The plotting helpers write PNG files of the promised size from a
  % headless session, and the pictures hold what they claim: the trajectory
  % shows the best set's line and each proposition's band, the convergence
  % plot its curves.
  problem = struct ('model', model, 'formulas', {{'F{10}[2,0.85,-1]', 'I{30}[3,0.55,0.6]'}}, ...
                    'nsteps', 30, 'dt', 1, 'x0', [1 0 0], 'params', [0.5 0.1], ...
                    'lower', 0.01, 'upper', 10);
  rand ('state', 3);
  result = paramsearch (problem, struct ('mu', 4, 'lambda', 20, 'maxGenerations', 6, 'quiet', true));

  convergence = fullfile (folder, 'convergence.png');
  trajectory = fullfile (folder, 'trajectory.png');
  for file = {convergence, trajectory}
    if exist (file{1}, 'file')
      delete (file{1});
    end
  end
  paramsearch_plot_convergence (result, convergence);
  paramsearch_plot_trajectory (result, trajectory, struct ('stateNames', {{'A', 'B', 'C'}}));

  image = imread (convergence);
  assert (isequal (size (image), [800 900 3]));
  assert (has_colour (image, [0 114 189]), 'no penalty curve');  % the first line colour
  image = imread (trajectory);
  % One panel per state the formulas mention: B and C.
  assert (isequal (size (image), [2 * 260 + 60, 900, 3]));
  assert (has_colour (image, [0 77 204]), 'no line of the best set');
  assert (has_colour (image, [255 217 153]), 'no band of the first proposition');
  assert (has_colour (image, [179 230 179]), 'no band of the second proposition');

  try
    paramsearch_plot_trajectory (result, trajectory, struct ('timeunit', 'min'));
    error ('a misspelt option was accepted');
  catch err
    assert (strcmp (err.message, ['paramsearch_plot_trajectory: options has no field ' ...
                                  '''timeunit'' (known fields: stateNames, timeUnit)']), err.message);
  end
  disp ('paramsearch plots: all checks passed');
end

% Whether some pixel has exactly this colour (gnuplot draws lines and
% patches unblended at their centre).
function found = has_colour (image, rgb)
  found = any (any (image(:, :, 1) == rgb(1) & image(:, :, 2) == rgb(2) & image(:, :, 3) == rgb(3)));
end
