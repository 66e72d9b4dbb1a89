function colours = robustness_colours (codes, levels)
  % One RGB row per level of robustness_codes: reds where the formula
  % fails and blues where it holds, darker with the magnitude, near-white
  % at exactly 0, grey for unknown, black for failed sets.
  fails = [0.99 0.86 0.80; 0.70 0.09 0.17];   % palest and strongest red
  holds = [0.84 0.91 0.96; 0.13 0.37 0.66];   % palest and strongest blue
  colours = zeros (numel (codes), 3);
  for c = 1:numel (codes)
    code = codes(c);
    if code == levels + 1
      colours(c, :) = [0.55 0.55 0.55];
    elseif code == -levels - 1
      colours(c, :) = [0 0 0];
    elseif code == 0
      colours(c, :) = [0.97 0.97 0.97];
    else
      ends = fails;
      if code > 0
        ends = holds;
      end
      colours(c, :) = ends(1, :) + (ends(2, :) - ends(1, :)) * (abs (code) - 1) / (levels - 1);
    end
  end
end
