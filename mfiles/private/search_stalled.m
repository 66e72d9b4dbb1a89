function stalled = search_stalled (best_penalties)
  % True while a search has no feasible set and its best penalty has not
  % fallen by a fifth over the last 4 generations (BEST_PENALTIES: the
  % generations' best, oldest first). A search that only creeps towards a
  % formula it keeps missing narrowly has shrunk its steps around a dead
  % end; next_population then widens them.
  recent = 4;
  gain = 0.2;
  g = numel (best_penalties);
  stalled = false;
  if g > recent
    latest = min (best_penalties(g - recent + 1:g));
    before = min (best_penalties(1:g - recent));
    stalled = latest > 0 && latest >= (1 - gain) * before;
  end
end
