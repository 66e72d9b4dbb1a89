function problem = decay_problem (model)
  % The search problem on the three-state decay chain (build folder MODEL):
  % B (x2) must peak above 0.85 by step 10 and C (x3) must lie in
  % [0.55, 0.6] at step 30; the reference rates k1 = 0.5, k2 = 0.1 meet neither.
  problem = struct ('model', model, 'formulas', {{'F{10}[2,0.85,-1]', 'I{30}[3,0.55,0.6]'}}, ...
                    'nsteps', 30, 'dt', 1, 'x0', [1 0 0], 'params', [0.5 0.1], ...
                    'lower', 0.01, 'upper', 10);
end
