#!/usr/bin/env bash
# Measures the program in its real X11 window, as a user meets it: a virtual X server (Xvfb) with a window
# manager (openbox), the sample service with 10,000 rows of each list (20,000 users), the program on the
# xcb platform, signed in through its window, and bench/realwindow/realwindow.cpp driving it with XTest
# input and timing the pixels with XDamage. Never run in CI.
#
#   bench/realwindow.sh SCENARIO [RUNS]
#
# Scenarios (each run starts everything afresh; RUNS, 3 by default):
#   typing-pod typing-orders typing-items typing-users
#                       search typing: each key until the list's pixels change
#   open-pod open-orders open-items
#                       a click on the tool until its list shows
#   scroll-orders scroll-pod
#                       60 wheel notches a second for 65 s (the orders poll every 30 s, the print
#                       orders every 60 s): gaps between frames
#   scroll-bare         the same scrolling of a bare Qt window that only moves a ready picture
#                       (bench_bare_window --scroll, no service): what this machine does to frames
#                       whatever the program does
#   film-orders film-pod
#                       a click on the tool, then the window saved at every frame for 2.5 s
#                       (bench-out/film-*.ppm), to look at its entrance frame by frame
#   resize resize-pod   the main window resized back and forth for 10 s (the orders, or the print
#                       orders, open): frames a second, longest gap
#   idle-sales          Sales left open for 60 s: CPU time of the process and of its main thread, the
#                       process's median second (the seconds between polls) and each busy thread's share
#   idle-memory         Sales, then Orders, opened and left for QUILLMOOR_BENCH_POLLS order polls (30 s
#                       each, 4 by default): the resident memory (VmRSS) every 30 s, and the highest it
#                       reached (VmHWM) since the program started, sign-in included
#   poll-orders poll-pod
#                       the list left open for 125 s (four order polls, two print-order polls)
#   sales-memory        Sales opened after signing in, the resident memory sampled every 10 ms for 8 s:
#                       its timeline in steps of 5 MB and the highest it reached while opening (with
#                       QUILLMOOR_BENCH_HEAPTRACK=FILE, heaptrack attached to the program meanwhile, and
#                       48 s given to opening)
#   screenshots         saves the window in each list (bench-out/*.ppm), to compare a change's looks
#   proxy               as tour, then Orders left open for 125 s (four order polls, two print-order
#                       polls): every list must load and every poll succeed; counts the log's requests,
#                       successes and failures. Meant with QUILLMOOR_BENCH_SERVICE_OPTIONS="--framing
#                       chunked --gzip" (or "--framing close"): the service's answers as a proxy passes them
#   tour                every tool opened three times over (bench-out/tour-*.ppm at each visit), each
#                       scrolled by twelve wheel notches and compared with a fresh render of itself,
#                       then a search typed into Orders and kept through Escape and a chip reached and
#                       picked by keyboard; fails when the program ends on the way, and lists its log's
#                       warnings
#   signin              the sign-in screen left alone (no service, nothing signed in): frames a second
#                       shown (X Damage) and drawn (pictures the program sent to the X server, counted by
#                       the hold probe), CPU of the process and its main thread, for 30 s on screen,
#                       20 s minimised and 20 s fully covered by another window
#   signin-bare         the same 30 s of a bare Qt window of the sign-in window's size that copies a
#                       ready picture of itself to the screen 30 times a second (bench_bare_window
#                       --frames 30): what 30 frames a second of a window this size cost before anything
#                       is drawn
#   signin-edges        the sign-in window started afresh each run (no service; QT_SCALE_FACTOR passes
#                       through) and saved eight times from its first picture on, about every 0.7 s
#                       (bench-out/signin-edges-RUN-N.ppm); in each, its bottom rows against the
#                       backdrop above them: a band where they do not go on as the backdrop does
#                       (rows nobody wrote), and rows still unpainted after the window manager made
#                       the window taller (the window manager's own pixels until the program paints
#                       them); one line a run and a count over all runs
#
# Environment: QUILLMOOR_BENCH_SERVICE_OPTIONS (more options for the sample service, e.g. "--framing
# chunked --gzip"), QUILLMOOR_BENCH_OFFLINE=1 (signin: the program in a network namespace of its own,
# its offline banner shown; QT_SCALE_FACTOR passes through to the program), QUILLMOOR_BUILD (default build/), QUILLMOOR_BENCH_CORE (the core the program is pinned to,
# default the last one; unset it with QUILLMOOR_BENCH_CORE=none), QUILLMOOR_BENCH_OUT (default
# build/bench-out), QUILLMOOR_BENCH_PERF (a file: the main thread sampled with perf record -g while
# measuring), QUILLMOOR_BENCH_FRAMES (a file: each input and frame of a scroll or resize, "i MS" and
# "f MS"), QUILLMOOR_BENCH_TIMELINE (a file prefix: the program's resident memory sampled every 10 ms
# from its start, sign-in included, written with its log lines in time order to PREFIX-RUN.txt, each
# line led by the milliseconds since the start; resident memory at every 2 MB of change, and the
# highest sampled). Each measurement also lists the main thread's holds away from its event loop of 16 ms and
# more (bench/hold_probe.cpp, preloaded into the program), with the main thread's CPU in each;
# QUILLMOOR_BENCH_KEEP=PREFIX keeps the holds (<end ms> <length> <CPU>) and the program's log beside it;
# QUILLMOOR_BENCH_HOLD_MS sets the shortest hold kept there (4 ms by default). Every gap of more than
# 33 ms between frames is listed with the time the main thread was away from its loop in it. Needs: apt-get install xvfb openbox x11-utils libxcb-damage0-dev libxcb-xtest0-dev
# libxcb-xfixes0-dev (scripts/bootstrap --bench installs them), and a build with -DQUILLMOOR_BUILD_BENCH=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLMOOR_BUILD:-$root/build}
out=${QUILLMOOR_BENCH_OUT:-$build/bench-out}
scenario=${1:?usage: bench/realwindow.sh SCENARIO [RUNS]}
runs=${2:-3}
app=$build/src/quillmoor-admin
service=$build/tools/sample-service/quillmoor-sample-service
rw=$build/bench/quillmoor-realwindow
probe=$build/bench/libquillmoor_holdprobe.so
bare=$build/bench/bench_bare_window
core=${QUILLMOOR_BENCH_CORE:-$(($(nproc) - 1))}
pin=()
[[ "$core" != none ]] && pin=(taskset -c "$core")
for f in "$app" "$service" "$rw" "$probe" "$bare"; do
  [[ -x "$f" ]] || { echo "❌ $f is missing: scripts/build -DQUILLMOOR_BUILD_BENCH=ON" >&2; exit 1; }
done
command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v xprop >/dev/null ||
  { echo "❌ Xvfb, openbox and xprop are needed: scripts/bootstrap --bench" >&2; exit 1; }
mkdir -p "$out"

# The window's size while measuring, and where things are in it (window coordinates): the sign-in form
# at its own size, then the main window at W × H.
W=1280 H=860
EMAIL_FIELD="300 409" PASSWORD_FIELD="300 482"
TOOL_ORDERS="95 130" TOOL_POD="263 130" TOOL_SALES="95 190" TOOL_ITEMS="263 190"
USERS_SEARCH="180 245" USERS_LIST="0,330,345,530"
POD_SEARCH="820 131" POD_LIST="380,215,880,640"
ORDERS_SEARCH="820 87" ORDERS_LIST="380,160,880,700"
ITEMS_SEARCH="820 87" ITEMS_LIST="380,115,880,745"
# Words typed a letter at a time, then erased: each key changes which rows show.
POD_WORDS="lark jun 1004 swift"
ORDERS_WORDS="ro 1004 ma"
ITEMS_WORDS="fox mea 12 pa"
USERS_WORDS="lowe 12 ama"

pids=()
heaptrack_pid=""
stop_all() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
  if [[ -n "$heaptrack_pid" ]]; then
    wait "$heaptrack_pid" 2>/dev/null || true
    heaptrack_pid=""
  fi
}
trap stop_all EXIT
trap 'exit 130' INT TERM

load() { cut -d' ' -f1-3 /proc/loadavg; }

# A memory figure of the program's /proc status ("VmRSS", "VmHWM") in MB.
vm() { awk -v f="$1:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$app_pid/status"; }

# Sales, then Orders, opened and left for N order polls (every 30 s): the memory every 30 s.
idle_memory() {
  local polls=${QUILLMOOR_BENCH_POLLS:-4}
  echo "   signed in: VmRSS $(vm VmRSS) MB, VmHWM $(vm VmHWM) MB"
  tool "$TOOL_SALES"
  sleep 3
  echo "   Sales open: VmRSS $(vm VmRSS) MB, VmHWM $(vm VmHWM) MB"
  tool "$TOOL_ORDERS"
  echo "   Sales and Orders open: VmRSS $(vm VmRSS) MB, VmHWM $(vm VmHWM) MB"
  for ((poll = 1; poll <= polls; poll++)); do
    sleep 30
    echo "   $((poll * 30)) s later: VmRSS $(vm VmRSS) MB, VmHWM $(vm VmHWM) MB"
  done
  echo "   highest resident memory (VmHWM): $(vm VmHWM) MB"
}

# Sales opened after signing in, the resident memory sampled every 10 ms: where it climbs, and how high.
sales_memory() {
  local samples ht=()
  samples=$(mktemp)
  echo "   signed in: VmRSS $(vm VmRSS) MB, VmHWM $(vm VmHWM) MB"
  if [[ -n "${QUILLMOOR_BENCH_HEAPTRACK:-}" ]]; then
    heaptrack -o "$QUILLMOOR_BENCH_HEAPTRACK" -p "$app_pid" >/dev/null 2>&1 &
    ht=($!)
    sleep 5
  fi
  local before
  before=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$app_pid/status")
  ( start_ns=$(date +%s%N)
    while [[ -e "/proc/$app_pid/status" ]]; do
      echo "$((($(date +%s%N) - start_ns) / 1000000)) $(awk '$1 == "VmRSS:" { print $2 }' "/proc/$app_pid/status")"
      sleep 0.01
    done >"$samples" ) &
  local sampler=$!
  "$rw" click $TOOL_SALES
  sleep 8
  ((${#ht[@]})) && sleep 40  # the program runs many times slower under heaptrack
  kill "$sampler" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  awk -v b="$before" 'BEGIN { last = int(b / 5120) } { s = int($2 / 5120); if (s != last) { printf "   %6d ms: %.1f MB\n", $1, $2 / 1024; last = s } if ($2 > max) { max = $2; at = $1 } }
    END { printf "   highest while opening Sales: %.1f MB at %d ms (before: %.1f MB)\n", max / 1024, at, b / 1024 }' "$samples"
  echo "   after: VmRSS $(vm VmRSS) MB, VmHWM $(vm VmHWM) MB"
  rm -f "$samples"
  # heaptrack records until the program ends (it ignores the interrupt of a background job): it is
  # awaited once stop_all has ended the program.
  ((${#ht[@]})) && heaptrack_pid=${ht[0]}
  return 0
}

# Each line read, led by the milliseconds since $1 (nanoseconds since the epoch).
stamp_lines() {
  perl -MTime::HiRes=time -ne 'BEGIN { $| = 1; $from = $ARGV[0] / 1e9; shift @ARGV } printf "%d %s", (time - $from) * 1000, $_' "$1"
}

# The program's VmRSS in kB every 10 ms while it runs, each led by the milliseconds since $1.
sample_rss() {
  local rss
  while rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$app_pid/status" 2>/dev/null) && [[ -n "$rss" ]]; do
    echo "$((($(date +%s%N) - $1) / 1000000)) $rss"
    sleep 0.01
  done
}

# The resident memory timeline (every 2 MB of change, and the highest) merged with the log lines.
write_timeline() {
  local file="$QUILLMOOR_BENCH_TIMELINE-$1.txt"
  awk '{ s = int($2 / 2048); if (s != last) { printf "%d ~ VmRSS %.1f MB\n", $1, $2 / 1024; last = s } if ($2 > max) { max = $2; at = $1 } }
    END { printf "%d ~ VmRSS %.1f MB, the highest sampled\n", at, max / 1024 }' "$rss_samples" |
    sort -s -n -k1,1 - "$app_log" >"$file"
  echo "   timeline: $file"
}

# Starts the X server and the window manager; sets DISPLAY, and tmp to a fresh folder.
start_display() {
  tmp=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp +extension DAMAGE +extension XTEST \
    3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  local display=""
  for _ in $(seq 1 300); do
    display=$(head -n1 "$tmp/display" 2>/dev/null || true)
    [[ -n "$display" ]] && break
    sleep 0.1
  done
  [[ -n "$display" ]] || { echo "❌ Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$display"
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  local wm=$!
  pids+=($wm)
  # A window mapped while the window manager is still starting may never be managed (and never
  # shown): every scenario starts its program only once the manager owns the screen, which it
  # announces with _NET_SUPPORTING_WM_CHECK on the root window.
  for _ in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "❌ the window manager did not take the screen" >&2
  cat "$tmp/openbox.log" >&2
  exit 1
}

# The hold probe's settings for the program (or the bare window) started in $tmp; sets holds.
set_probe_env() {
  holds=$tmp/holds.txt
  probe_env=(LD_PRELOAD="$probe" QUILLMOOR_HOLD_LOG="$holds" QUILLMOOR_HOLD_MIN_MS="${QUILLMOOR_BENCH_HOLD_MS:-4}")
}

# Brings the window to W × H and waits until it rests.
settle_window() {
  "$rw" resize $W $H
  sleep 2
  "$rw" wait-quiet 1500 || true
}

# Starts the bare window in place of the program, pinned and probed the same way, at W × H. With
# QUILLMOOR_BENCH_BARE_POLLS=1 the service runs too and is asked for the orders every 30 s and the
# print orders every 60 s, as the program polls them, by curl on the program's core behind the window
# (as the program's network thread runs): the load of the polls without the program.
start_bare() {
  local tmp key port email password probe_env
  start_display
  if [[ "${QUILLMOOR_BENCH_BARE_POLLS:-0}" == 1 ]]; then
    start_service
    (
      for ((second = 0; ; second += 30)); do
        sleep 30
        for list in orders $( ((second % 60 == 30)) && echo printondemand); do
          "${pin[@]}" nice -n 10 curl -s -o /dev/null -H "X-Proxy-Key: $key" "http://127.0.0.1:$port/api/$list" &
        done
      done
    ) &
    pids+=($!)
  fi
  set_probe_env
  env "${probe_env[@]}" QT_QPA_PLATFORM=xcb "${pin[@]}" "$bare" --scroll $W $H >"$tmp/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  app_log="$tmp/app.log"
  "$rw" wait-window 60 >/dev/null
  settle_window
}

# "$@" (the program, or the bare window in its place) on its sign-in screen, pinned and probed as when
# signed in; no service (an address nobody answers on), so nothing but the screen itself runs.
start_signin() {
  local tmp probe_env offline=()
  start_display
  set_probe_env
  # QUILLMOOR_BENCH_OFFLINE=1: in a network namespace of its own (no route anywhere), so the program
  # shows its offline banner.
  [[ "${QUILLMOOR_BENCH_OFFLINE:-}" == 1 ]] && offline=(unshare -n)
  env "${probe_env[@]}" HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
    XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=xcb QUILLMOOR_SITE_ROOT="http://127.0.0.1:9" "${pin[@]}" ${offline[@]+"${offline[@]}"} "$@" \
    >"$tmp/app.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  app_log="$tmp/app.log"
  "$rw" wait-window 60 >/dev/null
  # The window's fade-in and the entrances, and the blurred streaks built after the first frame.
  sleep "$signin_settle"
}

# Seconds start_signin waits after the window shows (signin-edges looks at it from the start).
signin_settle=4

# The bottom rows of each picture (PPM) against the backdrop above them, one line each: its size,
# the rows of a band (bottom rows whose level or grain is unlike the backdrop's 28 rows up), the rows
# left as the window manager's plain white (unpainted after the window was made taller), and whether
# the program had painted the window yet (a window it has not painted is black).
edge_rows() {
  python3 -c "$ppm_reader$(cat <<'PY'
import sys
for path in sys.argv[1:]:
    w, h, px = ppm(path)
    def at(x, y):
        return px[(y * w + x) * 3:(y * w + x) * 3 + 3]
    # Backdrop only: clear of the card (centred, its shadow included) and of the scroll bar.
    cols = list(range(4, w // 10)) + list(range(w - w // 10, w - 30))
    def level(y):
        return sum(max(at(x, y)) for x in cols) / len(cols)
    def grain(y):
        return sum(max(abs(a - b) for a, b in zip(at(x, y), at(x + 1, y))) for x in cols) / len(cols)
    def white(y):
        return level(y) >= 250 and grain(y) < 1
    ref = level(h - 28)
    band = sum(1 for y in range(h - 16, h) if not white(y) and (abs(level(y) - ref) > 6 or grain(y) > 3))
    whites = sum(1 for y in range(max(0, h - 64), h) if white(y))
    painted = any(max(at(x, y)) > 0 for y in range(0, h - 64, 16) for x in range(0, w, 16))
    print(f"{path} {w}x{h} band {band} white {whites} painted {int(painted)}")
PY
)" "$@"
}

# The sign-in window's bottom edge, from its first picture on (see signin-edges above).
signin_edges() {
  local shown i shots=() at=() file
  shown=$("$rw" now)
  for i in 1 2 3 4 5 6 7 8; do
    file="$out/signin-edges-$1-$i.ppm"
    # On a machine loaded far past its cores the tool may not find the window within its wait: that
    # picture is left out (the program must still be running).
    if ! "$rw" screenshot "$file"; then
      alive "the sign-in window, picture $i"
      continue
    fi
    shots+=("$file")
    at+=("$(awk -v a="$("$rw" now)" -v b="$shown" 'BEGIN { printf "%.1f", (a - b) / 1000 }')")
    sleep 0.5
  done
  edge_rows "${shots[@]}" | awk -v times="${at[*]}" -v run="$1" '
    BEGIN { split(times, t, " ") }
    { n++; size = $2; if ($4 > 0) { bands++; if ($4 > most) most = $4 }
      if ($6 > 0) { whites++; last = t[n]; if ($8) under++ } }
    END { printf "   run %d: %s; a band in %d of %d pictures%s; unpainted (white) rows in %d%s\n", run, size, bands, n,
            bands ? sprintf(" (up to %d rows)", most) : "", whites,
            whites ? sprintf(" (%d below the painted screen), the last %.1f s after the window showed", under, last) : "" }' | tee -a "$out/signin-edges.txt"
}

# The pictures the program handed to the X server between two times of `rw now` (the hold probe's
# "#x" lines; calls less than 3 ms apart are one frame), a second.
frames_sent() {
  awk -v from="$1" -v to="$2" '$1 == "#x" && $2 >= from && $2 <= to { if (!n || $2 - last > 3) n++; last = $2 }
    END { printf "%.1f", n / ((to - from) / 1000) }' "$holds"
}

# Runs "$@" (a measurement of the resting window) and reports the frames the program drew meanwhile.
with_frames_sent() {
  local from to
  from=$("$rw" now)
  "$@"
  to=$("$rw" now)
  echo "   frames drawn (pictures sent to the X server): $(frames_sent "$from" "$to") a second"
}

# The sign-in screen left alone: on screen, minimised, fully covered.
signin() {
  echo "   on screen:"
  with_frames_sent "$rw" --pid "$app_pid" idle 30
  echo "   minimised:"
  local out from to
  out=$("$rw" --pid "$app_pid" minimised 20)
  echo "$out"
  read -r from to < <(sed -n 's/^minimised from \([0-9.]*\) to \([0-9.]*\)$/\1 \2/p' <<<"$out")
  echo "   frames drawn while minimised (pictures sent to the X server): $(frames_sent "$from" "$to") a second"
  echo "   fully covered by another window:"
  "$bare" --cover >/dev/null 2>&1 &
  local cover=$!
  sleep 2
  with_frames_sent "$rw" --pid "$app_pid" idle 20
  kill "$cover" 2>/dev/null || true
  wait "$cover" 2>/dev/null || true
  sleep 1
  echo "   uncovered again:"
  with_frames_sent "$rw" --pid "$app_pid" idle 5
}

# Starts the sample service with its long lists; sets key, port, email and password.
start_service() {
  key=sample-proxy-key-0123456
  # The service stands in for a server elsewhere: kept off the program's cores, where the scheduler
  # would otherwise run it beside the program it answers (a poll's reply takes it tens of
  # milliseconds of CPU).
  local service_pin=()
  if [[ "$core" != none ]]; then
    local others="" c
    for ((c = 0; c < $(nproc); c++)); do
      [[ ",$core," == *",$c,"* ]] || others+="${others:+,}$c"
    done
    [[ -n "$others" ]] && service_pin=(taskset -c "$others")
  fi
  local more=()
  read -r -a more <<<"${QUILLMOOR_BENCH_SERVICE_OPTIONS:-}"
  "${service_pin[@]}" "$service" --port 0 --proxy-key "$key" --orders 10000 --printondemand 10000 --items 10000 --users 20000 \
    ${more[@]+"${more[@]}"} >"$tmp/service.log" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 1 300); do
    port=$(sed -n 's/.*Listening on http:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$tmp/service.log" | head -n1)
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "❌ the sample service did not start" >&2; cat "$tmp/service.log" >&2; exit 1; }
  local credentials
  credentials=$(sed -n 's/.*Sample administrator: \(.*\)$/\1/p' "$tmp/service.log" | head -n1)
  email=${credentials%% / *}
  password=${credentials#* / }
}

# Starts the X server, the window manager, the service and the program, and signs in.
start() {
  local tmp key port email password probe_env
  start_display
  start_service

  set_probe_env
  local timeline_start
  timeline_start=$(date +%s%N)
  local app_env=("${probe_env[@]}" HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp"
    QT_QPA_PLATFORM=xcb QUILLMOOR_SITE_ROOT="http://127.0.0.1:$port" QUILLMOOR_PROXY_KEY="$key")
  if [[ -n "${QUILLMOOR_BENCH_TIMELINE:-}" ]]; then
    env "${app_env[@]}" "${pin[@]}" "$app" > >(stamp_lines "$timeline_start" >"$tmp/app.log") 2>&1 &
  else
    env "${app_env[@]}" "${pin[@]}" "$app" >"$tmp/app.log" 2>&1 &
  fi
  app_pid=$!
  pids+=($app_pid)
  app_log="$tmp/app.log"
  if [[ -n "${QUILLMOOR_BENCH_TIMELINE:-}" ]]; then
    rss_samples="$tmp/rss.txt"
    sample_rss "$timeline_start" >"$rss_samples" &
    pids+=($!)
  fi
  "$rw" wait-window 60 >/dev/null
  "$rw" wait-quiet 500 || true
  "$rw" click $EMAIL_FIELD
  "$rw" type "$email"
  "$rw" key Return
  "$rw" click $PASSWORD_FIELD
  "$rw" type "$password"
  "$rw" key Return
  # Signed in when the window takes the main window's size; then the users list loads (20,000).
  for _ in $(seq 1 150); do
    [[ "$("$rw" geometry)" != "600 800" ]] && break
    sleep 0.2
  done
  settle_window
}

# Opens a tool from the sidebar's tiles and waits until its list rests.
tool() {
  "$rw" click $1
  sleep 1
  "$rw" wait-quiet 1500 || true
}

# With QUILLMOOR_BENCH_PERF=FILE, the program's main thread is sampled (perf record -g) while measuring.
rwp() {
  local perf=()
  if [[ -n "${QUILLMOOR_BENCH_PERF:-}" ]]; then
    # QUILLMOOR_BENCH_PERF_THREADS=all: every thread of the program, without call graphs (who ran when).
    # =sched: every task of the machine switching and waking (the X server, the driver, the program's
    # threads): who ran where while a frame was late.
    if [[ "${QUILLMOOR_BENCH_PERF_THREADS:-main}" == sched ]]; then
      perf record -q -k CLOCK_MONOTONIC -e sched:sched_switch -e sched:sched_waking -a \
        -o "$QUILLMOOR_BENCH_PERF" >/dev/null 2>&1 &
    elif [[ "${QUILLMOOR_BENCH_PERF_THREADS:-main}" == all ]]; then
      perf record -q -k CLOCK_MONOTONIC -F "${QUILLMOOR_BENCH_PERF_HZ:-1000}" -p "$app_pid" \
        -o "$QUILLMOOR_BENCH_PERF" >/dev/null 2>&1 &
    else
      perf record -q -k CLOCK_MONOTONIC --call-graph dwarf,16384 -F "${QUILLMOOR_BENCH_PERF_HZ:-1000}" -t "$app_pid" \
        -o "$QUILLMOOR_BENCH_PERF" >/dev/null 2>&1 &
    fi
    perf=($!)
    sleep 0.5
  fi
  local from to
  from=$("$rw" now)
  "$rw" --pid "$app_pid" "$@" | tee "$holds.rw"
  to=$("$rw" now)
  if ((${#perf[@]})); then
    kill -INT "${perf[0]}"
    wait "${perf[0]}" || true
    # The holds beside the samples (same clock): bench/holdstacks.py lists what each hold was doing.
    cp "$holds" "$QUILLMOOR_BENCH_PERF.holds"
  fi
  # The probe's lines: <end ms> <length ms> <main-thread CPU ms>, on the same clock as `rw now`.
  awk -v from="$from" -v to="$to" '
    !/^#/ && $1 >= from && $1 <= to && $2 >= 16 { n++; list = list sprintf(" %.1f (%.1f CPU)", $2, $3); if ($2 > worst) worst = $2 }
    END { printf "main-thread holds of 16 ms or more: %d%s\n", n, n ? ", longest " sprintf("%.1f", worst) " ms:" list : "" }
  ' "$holds"
  # Each long gap beside the main thread's holds in it: a gap in which the program was not busy waited
  # for the X server or for input.
  awk '
    FNR == NR { if (!/^#/) { n++; hend[n] = $1; hlen[n] = $2 } next }
    /^  gap of / {
      len = $3; end = $7; from = end - len; busy = 0
      for (i = 1; i <= n; i++) {
        a = hend[i] - hlen[i]; b = hend[i]
        if (b > from && a < end) busy += (b < end ? b : end) - (a > from ? a : from)
      }
      late = index($0, "(an input") ? "; " substr($0, index($0, "(an input") + 1) : ""
      sub(/\)$/, "", late)
      printf "  gap of %.1f ms: the main thread away from its loop for %.1f ms of it (stretches of 4 ms and more%s)\n", len, busy, late
    }
  ' "$holds" "$holds.rw"
  if [[ -n "${QUILLMOOR_BENCH_KEEP:-}" ]]; then
    cp "$holds" "$QUILLMOOR_BENCH_KEEP.holds"
    cp "$app_log" "$QUILLMOOR_BENCH_KEEP.log"
  fi
  return 0
}

# CPU time in nanoseconds of every thread of the program (schedstat), one "tid ns" line each.
thread_ns() {
  local f
  for f in /proc/"$app_pid"/task/*/schedstat; do
    f=${f%/schedstat}
    echo "${f##*/} $(cut -d' ' -f1 "$f/schedstat" 2>/dev/null || echo 0)"
  done
}

# Runs "$@" (a measurement of the idle program) while sampling the process's CPU time each second:
# afterwards the median second of the whole process (the seconds without a poll) and the threads that
# took CPU time, by name.
idle_threads() {
  local before samples sampler
  before=$(thread_ns)
  samples=$(mktemp)
  (
    local last now at was
    last=$(thread_ns | awk '{ s += $2 } END { printf "%.0f\n", s }')
    was=$(date +%s%N)
    while sleep 1; do
      now=$(thread_ns | awk '{ s += $2 } END { printf "%.0f\n", s }')
      at=$(date +%s%N)
      # CPU time per wall time, times 1e7 (1e5 is 1 % of a core), over the second as it really ran.
      echo $(((now - last) * 10000000 / (at - was))) >>"$samples"
      last=$now
      was=$at
    done
  ) &
  sampler=$!
  "$@"
  kill "$sampler" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  sort -n "$samples" | awk '{ v[NR] = $1 } END { if (NR) printf "process, %% of a core each second: median %.2f p90 %.2f max %.2f %% (%d)\n", v[int((NR + 1) / 2)] / 1e5, v[int(NR * 0.9 + 0.5)] / 1e5, v[NR] / 1e5, NR }'
  rm -f "$samples"
  local tid ns
  while read -r tid ns; do
    local was
    was=$(awk -v t="$tid" '$1 == t { print $2 }' <<<"$before")
    ((ns > ${was:-0})) && printf '   thread %-16s %6.3f s\n' "$(cat "/proc/$app_pid/task/$tid/comm" 2>/dev/null)" "$(awk -v d=$((ns - ${was:-0})) 'BEGIN { print d / 1e9 }')"
  done < <(thread_ns)
  return 0
}

typing() {  # search field, list rectangle, words
  local search=$1 list=$2
  shift 2
  "$rw" click $search
  sleep 0.5
  rwp keys "$list" "$@"
}

# A binary PPM as the harness writes it (P6, no comments), for the checks in Python below: its width,
# height and RGB bytes, as ppm(path).
ppm_reader='
def ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:  # P6, width, height, maximum
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    return int(fields[1]), int(fields[2]), data[at + 1:]
'

# How two screenshots of one size differ: "N pixels differ, by at most M of 255".
ppm_difference() {
  python3 -c "$ppm_reader$(cat <<'PY'
import sys
a, b = ppm(sys.argv[1])[2], ppm(sys.argv[2])[2]
if len(a) != len(b):
    print("sizes differ")
    sys.exit()
differ = worst = 0
for i in range(0, len(a), 3):
    d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
    if d:
        differ += 1
        worst = max(worst, d)
print(f"{differ} pixels differ, by at most {worst} of 255")
PY
)" "$1" "$2"
}

# Fails, naming the step, when the program is no longer running.
alive() {
  kill -0 "$app_pid" 2>/dev/null && return 0
  echo "❌ the program ended: $1" >&2
  exit 1
}

# A user's round through the program: every screen visited three times, the keyboard in Orders.
tour() {
  local round t at
  for round in 1 2 3; do
    for t in ORDERS POD ITEMS SALES; do
      at="TOOL_$t"
      tool "${!at}"
      alive "$t, visit $round"
      "$rw" screenshot "$out/tour-${t,,}-$1-$round.ppm"
    done
  done
  # Twelve wheel notches, then the window as scrolled against a fresh render of itself (resized away
  # and back): the pixels that differ, and by how much at most.
  for t in ORDERS POD ITEMS SALES; do
    at="TOOL_$t"
    tool "${!at}"
    "$rw" scroll 820 450 0.2 >/dev/null
    "$rw" wait-quiet 1500 || true
    "$rw" screenshot "$out/tour-${t,,}-scrolled-$1.ppm"
    "$rw" resize $((W - 40)) $H
    settle_window
    "$rw" screenshot "$out/tour-${t,,}-fresh-$1.ppm"
    alive "$t, scrolled"
    echo "   $t scrolled against a fresh render: $(ppm_difference "$out/tour-${t,,}-scrolled-$1.ppm" "$out/tour-${t,,}-fresh-$1.ppm")"
  done
  tool "$TOOL_ORDERS"
  "$rw" click $ORDERS_SEARCH
  "$rw" type ro
  "$rw" key Escape
  "$rw" wait-quiet 500 || true
  "$rw" screenshot "$out/tour-search-escape-$1.ppm"
  "$rw" key Tab
  "$rw" key Tab
  "$rw" key Tab
  "$rw" key Down
  "$rw" key Down
  "$rw" wait-quiet 500 || true
  "$rw" screenshot "$out/tour-keyboard-$1.ppm"
  "$rw" key " "
  "$rw" wait-quiet 500 || true
  "$rw" screenshot "$out/tour-space-$1.ppm"
  alive "the keyboard in Orders"
  echo "   every tool visited three times, scrolled, then the keyboard in Orders: $out/tour-*-$1*.ppm"
  echo "   the program's warnings: $(grep -ciE 'warn|critical|fatal|error' "$app_log" || true)"
  grep -iE 'warn|critical|fatal|error' "$app_log" | head -n 20 | sed 's/^/     /' || true
}

# The tour, then Orders left open through four order polls and two print-order polls; what the log says
# of the requests.
proxy() {
  tour "$1"
  tool "$TOOL_ORDERS"
  sleep 125
  alive "Orders, after the polls"
  "$rw" screenshot "$out/proxy-orders-$1.ppm"
  echo "   service answers: ${QUILLMOOR_BENCH_SERVICE_OPTIONS:-as routed}"
  echo "   requests logged: $(grep -c '🌐 ' "$app_log" || true), succeeded: $(grep -c ' succeeded' "$app_log" || true)"
  echo "   failures: $(grep -ciE 'failed|timed out|error' "$app_log" || true)"
  grep -iE 'failed|timed out|error' "$app_log" | head -n 20 | cut -c1-200 | sed 's/^/     /' || true
  grep -E '^(🌐|✅|⚠️|❌|🌱)' "$app_log" | sed -E 's/https?:[^ ]*//' | cut -c1-60 | sort | uniq -c | sort -rn | head -n 20 |
    sed 's/^/     /'
}

run_once() {
  local busy
  for ((busy = 0; busy < ${QUILLMOOR_BENCH_BUSY:-0}; busy++)); do
    (while :; do :; done) &
    pids+=($!)
  done
  case $scenario in
    scroll-bare) start_bare ;;
    signin) start_signin "$app" ;;
    signin-bare) start_signin "$bare" --frames 30 ;;
    signin-edges) signin_settle=0; start_signin "$app" ;;
    *) start ;;
  esac
  echo "— run $1, load before: $(load)"
  case $scenario in
    typing-pod) tool "$TOOL_POD"; typing "$POD_SEARCH" "$POD_LIST" $POD_WORDS ;;
    typing-orders) tool "$TOOL_ORDERS"; typing "$ORDERS_SEARCH" "$ORDERS_LIST" $ORDERS_WORDS ;;
    typing-items) tool "$TOOL_ITEMS"; typing "$ITEMS_SEARCH" "$ITEMS_LIST" $ITEMS_WORDS ;;
    typing-users) typing "$USERS_SEARCH" "$USERS_LIST" $USERS_WORDS ;;
    open-pod) rwp open $TOOL_POD "$POD_LIST" ;;
    open-orders) rwp open $TOOL_ORDERS "$ORDERS_LIST" ;;
    open-items) rwp open $TOOL_ITEMS "$ITEMS_LIST" ;;
    film-orders) "$rw" film $TOOL_ORDERS "0,0,$W,$H" 2500 "$out/film-orders-$1" ;;
    film-pod) "$rw" film $TOOL_POD "0,0,$W,$H" 2500 "$out/film-pod-$1" ;;
    scroll-orders) tool "$TOOL_ORDERS"; rwp scroll 820 450 65 ;;
    scroll-pod) tool "$TOOL_POD"; rwp scroll 820 450 65 ;;
    scroll-bare) rwp scroll 820 450 65 ;;
    resize) tool "$TOOL_ORDERS"; rwp resizeloop 10 1000 1400 $H ;;
    resize-pod) tool "$TOOL_POD"; rwp resizeloop 10 1000 1400 $H ;;
    idle-sales) tool "$TOOL_SALES"; sleep 5; idle_threads rwp idle 60 ;;
    idle-memory) idle_memory ;;
    signin) signin ;;
    signin-bare) with_frames_sent "$rw" --pid "$app_pid" idle 30 ;;
    signin-edges) signin_edges "$1" ;;
    poll-orders) tool "$TOOL_ORDERS"; rwp idle 125 ;;
    poll-pod) tool "$TOOL_POD"; rwp idle 125 ;;
    sales-memory) sales_memory ;;
    tour) tour "$1" ;;
    proxy) proxy "$1" ;;
    screenshots)
      "$rw" screenshot "$out/users-$1.ppm"
      for t in POD ORDERS ITEMS SALES; do
        local at="TOOL_$t"
        tool "${!at}"
        sleep 2
        "$rw" screenshot "$out/${t,,}-$1.ppm"
      done
      ;;
    *)
      echo "❌ unknown scenario: $scenario" >&2
      exit 1
      ;;
  esac
  echo "   load after: $(load)"
  [[ -n "${QUILLMOOR_BENCH_TIMELINE:-}" ]] && write_timeline "$1"
  stop_all
}

[[ "$scenario" == signin-edges ]] && rm -f "$out/signin-edges.txt"
for ((run = 1; run <= runs; run++)); do
  run_once "$run"
done
if [[ "$scenario" == signin-edges ]]; then
  echo "— $runs runs: a band in $(grep -vc 'a band in 0 of' "$out/signin-edges.txt" || true)," \
    "unpainted (white) rows in $(grep -vc 'unpainted (white) rows in 0' "$out/signin-edges.txt" || true)"
fi
