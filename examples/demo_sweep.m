function demo_sweep (model_folder, output_folder)
  % A two-parameter sweep of the 32-state model: two rates of the x15
  % module, each over a factor of 10 either way on a log grid of 50 x 50
  % sets, and where the behaviours the parameter search repairs hold. Prints
  % how long it took, what holds where, and the paths of the map and the
  % CSV table.
  %
  %   demo_sweep ('build/octave/model32', 'build/demo')
  here = fileparts (mfilename ('fullpath'));
  p = load (fullfile (here, 'data', 'model32_params.txt'));
  x0 = load (fullfile (here, 'data', 'model32_x0.txt'));
  problem = struct ('model', model_folder, ...
                    'formulas', {{'F{20}[15,0.9,-1]', 'I{60}[15,0,0.5]', 'F{20}[8,0.95,-1]'}}, ...
                    'nsteps', 100, 'dt', 1, 'x0', x0, 'params', p);
  rates = [33 35];
  design = struct ('params', rates, 'lower', p(rates) / 10, 'upper', p(rates) * 10, ...
                   'scale', 'log', 'counts', [50 50]);
  fprintf ('\nparamsweep demo on model32: rates %d and %d over a factor of 10 either way, 50 x 50 sets\n', ...
           rates);
  sweep = paramsweep (problem, design);
  if exist (output_folder, 'dir') ~= 7
    mkdir (output_folder);
  end
  map = fullfile (output_folder, 'sweep_map.png');
  table = fullfile (output_folder, 'sweep.csv');
  plot_sweep_map (sweep, map, struct ('formulaNames', {{'x15 peaks by step 20', ...
                                                        'x15 low at step 60', 'x8 rises by step 20'}}));
  paramsweep_write_csv (sweep, table);
  fprintf ('the map: %s\nthe table: %s\n', map, table);
end
