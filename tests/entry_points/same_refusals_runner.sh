#!/usr/bin/env bash
# The runner's part of same_refusals.tsv: every case marked 'r', on the decay
# chain, must end the run with one line, the program's name and the case's
# text (a formula case's after "FILE:1: formula "), and exit status 2 (a bad
# command line) or 3 (a bad input file).
# Usage: same_refusals_runner.sh RUNNER TABLE WORK_FOLDER
set -u
runner=$1
table=$2
work=$3
mkdir -p "$work"
printf '0.5 0.1\n' > "$work/params.csv"
printf '1 0 0\n' > "$work/x0.csv"
printf 'G[1,0,1]\n' > "$work/good.txt"
failures=0
checked=0
while IFS=$'\t' read -r name field value entries text match; do
  case "$name" in '' | '#'*) continue ;; esac
  case "$entries" in *r*) ;; *) continue ;; esac
  formulas="$work/good.txt"
  nsteps=3
  dt=1
  extra=()
  place=""
  case "$field" in
    dt) dt=$value ;;
    nsteps) nsteps=$value ;;
    option) extra=("--${value%%=*}" "${value#*=}") ;;
    formula)
      formulas="$work/bad.txt"
      printf '%s\n' "$value" > "$formulas"
      place="$formulas:1: formula "
      ;;
    *) echo "$name: the runner takes no '$field' case"; failures=$((failures + 1)); continue ;;
  esac
  expected="$(basename "$runner"): $place$text"
  err=$("$runner" --model decay3 --params "$work/params.csv" --x0 "$work/x0.csv" --formulas "$formulas" \
        --nsteps "$nsteps" --dt "$dt" --out "$work/verdicts.csv" "${extra[@]}" 2>&1 >/dev/null)
  status=$?
  ok=0
  case "$match" in
    whole) [ "$err" = "$expected" ] && ok=1 ;;
    start) [ "${err#"$expected"}" != "$err" ] && [ "${err: -1}" = ")" ] && ok=1 ;;
  esac
  if [ $ok -ne 1 ] || { [ $status -ne 2 ] && [ $status -ne 3 ]; }; then
    printf '%s: exit %d\n  got      "%s"\n  expected "%s"\n' "$name" "$status" "$err" "$expected"
    failures=$((failures + 1))
  fi
  checked=$((checked + 1))
done < "$table"
if [ $checked -lt 8 ]; then
  echo "only $checked cases reached the runner"
  failures=$((failures + 1))
fi
[ -e "$work/verdicts.csv" ] && { echo "a refused run wrote $work/verdicts.csv"; failures=$((failures + 1)); }
exit $((failures > 0))
