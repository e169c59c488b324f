#!/usr/bin/env bash
# Reads of a long chunked order list by two builds of the program, in turn, against one sample
# service process: the same answers for both, the machine's drift shared between them.
#   bench/compare_chunkedreads.sh <build A> <build B> [rounds] [orders]
# Each build must hold bench/bench_chunkedreads (configured with -DQUILLMOOR_BUILD_BENCH=ON); the
# service is build A's. Prints each round's median wall time per build and the processor time (user and
# system) its process took for the round's nine reads, then the medians of the rounds. On a busy machine
# the wall times follow the load; the processor times much less.
set -euo pipefail
a=$(cd "$1" && pwd)
b=$(cd "$2" && pwd)
rounds=${3:-6}
orders=${4:-50000}
log=$(mktemp)
"$a/tools/sample-service/quillmoor-sample-service" --port 0 --orders "$orders" --framing chunked >"$log" 2>&1 &
service=$!
trap 'kill $service 2>/dev/null; rm -f "$log" "$log.out" "$log.time"' EXIT
for _ in $(seq 200); do grep -q "Listening on" "$log" && break; sleep 0.1; done
root=$(grep -o "http://127.0.0.1:[0-9]*" "$log" | head -n 1)
[ -n "$root" ] || { echo "the sample service did not start"; cat "$log"; exit 1; }
echo "service: $root, $orders orders, chunked; load $(cut -d' ' -f1-3 /proc/loadavg)"
median_of() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
declare -A all cpus
TIMEFORMAT='%U %S'
for round in $(seq "$rounds"); do
  line="round $round:"
  for which in A B; do
    build=$a; [ $which = B ] && build=$b
    { time QUILLMOOR_BENCH_SITE_ROOT=$root QT_QPA_PLATFORM=offscreen "$build/bench/bench_chunkedreads" \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true >"$log.out" 2>/dev/null; } 2>"$log.time"
    ms=$(awk '/manual_time_median/ {print $2}' "$log.out")
    [ -n "$ms" ] || { echo "round $round: $which did not read the list whole"; exit 1; }
    cpu=$(awk '{printf "%.2f", $1 + $2}' "$log.time")
    all[$which]+="$ms "
    cpus[$which]+="$cpu "
    line+=" $which ${ms} ms (${cpu} s processor)"
  done
  echo "$line"
done
for which in A B; do
  echo "$which median of rounds: $(tr ' ' '\n' <<<"${all[$which]}" | grep . | median_of) ms," \
    "$(tr ' ' '\n' <<<"${cpus[$which]}" | grep . | median_of) s processor"
done
