function check_sweep_result (result, who)
  % What the sweep's readers need of a paramsweep result that was simulated.
  if ~isstruct (result) || numel (result) ~= 1 ...
     || ~all (isfield (result, {'names', 'index', 'values', 'verdicts', 'failed', 'method', 'problem'}))
    error ('%s: result must be the struct paramsweep returns', who);
  end
  if size (result.verdicts, 2) ~= size (result.values, 2)
    error ('%s: result holds no verdicts (a sweep written for the runner is not simulated)', who);
  end
  if isfield (result, 'robustness') && ~(isnumeric (result.robustness) && isreal (result.robustness) ...
                                         && isequal (size (result.robustness), size (result.verdicts)))
    error ('%s: result.robustness must be a real array of %d x %d values, one per formula and set', ...
           who, size (result.verdicts, 1), size (result.verdicts, 2));
  end
end
