#!/usr/bin/env bash
# Builds the Release benchmarks into build-release/ and runs them on generated stores of the
# given sizes (100000 and 1000000 bookings unless named), then prints the ratio tables together.
# Not part of the test command: the large store takes seconds to lay and minutes to measure.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh > /dev/null
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUORVADIN_TESTS=OFF > /dev/null
cmake --build build-release -j"$(nproc)" > /dev/null
export QT_QPA_PLATFORM=offscreen
sizes=("$@")
[ "${#sizes[@]}" -gt 0 ] || sizes=(100000 1000000)
out="$(mktemp -d)"
for n in "${sizes[@]}"; do
  QD_BENCH_BOOKINGS="$n" build-release/bin/bench_data --benchmark_min_time=0.5 --benchmark_color=false \
    | tee "$out/data-$n.txt"
  QD_BENCH_BOOKINGS="$n" build-release/bin/bench_reports --benchmark_min_time=0.5 --benchmark_color=false \
    | tee "$out/reports-$n.txt"
done
build-release/bin/bench_printing --benchmark_color=false | tee "$out/printing.txt"
echo
for f in "$out"/data-*.txt "$out"/reports-*.txt "$out"/printing.txt; do
  sed -n '/^Ratios/,$p' "$f"
  echo
done
rm -rf "$out"
