#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on the whole tree) into build-fuzz/ and
# runs each for the given seconds (default 60) from the seeds in fuzz/corpus/<target>, with the
# dictionary fuzz/<target>.dict where one exists. New inputs go to build-fuzz/corpus/, never into
# the kept seeds. A finding stops the target and leaves its input in build-fuzz/findings/.
#   fuzz/run.sh [seconds] [target...]      targets: filter inifile convert
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(filter inifile convert)

command -v clang++ >/dev/null || { echo "fuzz/run.sh needs clang (apt-get install clang)"; exit 1; }
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVADIN_FUZZ=ON -DQUORVADIN_TESTS=OFF -DQUORVADIN_BENCH=OFF > "$here/build-fuzz.log" 2>&1 \
  || { cat "$here/build-fuzz.log"; exit 1; }
cmake --build "$here/build-fuzz" -j"${JOBS:-8}" --target $(printf 'fuzz_%s ' "${targets[@]}")

status=0
for t in "${targets[@]}"; do
  work="$here/build-fuzz/corpus/$t"
  findings="$here/build-fuzz/findings/$t"
  mkdir -p "$work" "$findings"
  dict=()
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  echo "== fuzz_$t for ${seconds}s"
  if ! "$here/build-fuzz/bin/fuzz_$t" "$work" "$here/fuzz/corpus/$t" "${dict[@]}" \
      -max_total_time="$seconds" -artifact_prefix="$findings/" -print_final_stats=1 2> "$here/build-fuzz/fuzz_$t.log"; then
    status=1
    echo "finding in fuzz_$t: see $findings and build-fuzz/fuzz_$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$here/build-fuzz/fuzz_$t.log" || true
done
exit $status
