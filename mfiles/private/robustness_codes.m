function code = robustness_codes (values, failed, magnitude, levels)
  % The colour level of each robustness value on a diverging scale:
  % -levels..-1 where the formula fails, 0 at exactly 0, 1..levels where it
  % holds (each a slice of MAGNITUDE / LEVELS); -levels - 1 for failed sets,
  % levels + 1 where the robustness is unknown. See robustness_colours.
  code = sign (values) .* min (levels, ceil (abs (values) / magnitude * levels));
  code(isnan (values)) = levels + 1;
  code(failed) = -levels - 1;
end
