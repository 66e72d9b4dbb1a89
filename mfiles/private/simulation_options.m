function options = simulation_options (problem)
  % The options of every simulation of PROBLEM: its dialect and the
  % simulation options it gives (simulation_option_names), quiet.
  options = struct ('quiet', true, 'logic', problem.logic);
  for name = simulation_option_names ()
    if isfield (problem, name{1})
      options.(name{1}) = problem.(name{1});
    end
  end
end
