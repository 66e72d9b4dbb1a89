function scales = robustness_scales (problem, R)
  % One scale per formula for its robustness: problem.scales when given,
  % else the spread (largest minus smallest known value) over the sets of
  % R (one column each; the first generation), so that a formula whose
  % robustness moves by thousands and one that moves by hundredths count
  % alike. A formula whose robustness does not spread takes its magnitude,
  % and 1 when that is 0 or unknown.
  if ~isempty (problem.scales)
    scales = problem.scales;
    return;
  end
  scales = ones (size (R, 1), 1);
  for k = 1:size (R, 1)
    known = R(k, isfinite (R(k, :)));
    if isempty (known)
      continue;
    end
    spread = max (known) - min (known);
    if spread > 0
      scales(k) = spread;
    elseif abs (known(1)) > 0
      scales(k) = abs (known(1));
    end
  end
end
