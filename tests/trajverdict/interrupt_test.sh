#!/bin/sh
# Ctrl-C in a real octave-cli: SIGINT during a long call ends it with the
# "<name>:interrupted" error within about a second, and the session goes on.
#   interrupt_test.sh <octave-cli> <plug-in folder> <operators folder> <data folder>
set -u
octave=$1 plugins=$2 operators=$3 data=$4
script=$(mktemp --suffix=.m) log=$(mktemp)
trap 'rm -f "$script" "$log"' EXIT
cat > "$script" <<OCTAVE
p = load ('$data/model32_params.txt'); x0 = load ('$data/model32_x0.txt');
calls = {@() trajverdict(p, x0, 1e9, {'G[1,0,-1]'}, 1), ...
         @() trajverdict_batch(repmat(p(:), 1, 16), x0(:), 1e9, {'G[1,0,-1]'}, 1, 'threads', 4), ...
         @() penrank((2e5:-1:1)', zeros(2e5, 1), 0.45)};
for k = 1:numel (calls)
  printf ('ready %d\n', k); fflush (stdout);
  tic;
  try
    calls{k}();
    printf ('not interrupted %d\n', k);
  catch err
    printf ('caught %s after %.2f s\n', err.identifier, toc);
  end
  fflush (stdout);
end
printf ('after: %d\n', trajverdict (p, x0, 3, {'[1,0,-1]'}, 1));
OCTAVE
"$octave" --norc --no-history --no-window-system --path "$plugins" --path "$operators" "$script" > "$log" 2>/dev/null &
pid=$!
for k in 1 2 3; do
  waited=0
  until grep -q "ready $k" "$log"; do
    sleep 0.1; waited=$((waited + 1))
    if [ $waited -gt 600 ]; then echo "call $k never started"; cat "$log"; kill -9 $pid; exit 1; fi
  done
  sleep 1.5
  kill -INT $pid
done
wait $pid
status=$?
cat "$log"
[ $status -eq 0 ] || { echo "octave-cli ended with $status"; exit 1; }
for id in trajverdict:interrupted trajverdict_batch:interrupted penrank:interrupted; do
  grep -q "caught $id after" "$log" || { echo "missing: $id"; exit 1; }
done
# Each call ended within about a second of its SIGINT (1.5 s after it began;
# the limit leaves room for a loaded machine).
awk '/^caught/ && $4 > 7 { print "too slow: " $0; bad = 1 } END { exit bad }' "$log" || exit 1
grep -q "after: 1" "$log" || { echo "the session did not go on"; exit 1; }
