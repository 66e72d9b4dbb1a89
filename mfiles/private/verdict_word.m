function word = verdict_word (verdict)
  % A verdict as a reader says it.
  words = {'undecided', 'false', 'true'};
  word = words{verdict + 2};
end
