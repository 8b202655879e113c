#!/usr/bin/env bash
# Idle cost of the running program under Xvfb, side by side with `xclock -update 1`:
# CPU over 60 idle seconds, resident memory, and the time until the first window is mapped.
# Usage: bench/measure_idle.sh [build-dir] [seconds]
set -euo pipefail
build=${1:-build}
secs=${2:-60}
command -v xclock >/dev/null || { echo "needs x11-apps (xclock)"; exit 2; }
command -v xwininfo >/dev/null || { echo "needs x11-utils (xwininfo)"; exit 2; }
display=:77
Xvfb $display -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
cfg=$(mktemp -d)
# A strip with second hands on, seven clocks wide, written the way the program writes it.
/usr/bin/python3 - "$cfg" <<'PY'
import struct, sys
recs = [bytearray(17) for _ in range(57)]
def i16(n, v): recs[n - 1][0:2] = struct.pack('<h', v)
i16(2, 2275); i16(28, -1); i16(29, 7625)
open(sys.argv[1] + '/tikupage.cfg', 'wb').write(b''.join(recs))
PY

ticks() { awk '{print $14 + $15}' /proc/$1/stat; }
hz=$(getconf CLK_TCK)

start=$(date +%s%N)
XDG_CONFIG_HOME=$cfg "$build/tikupage" >/dev/null 2>&1 &
app=$!
for _ in $(seq 2000); do
    xwininfo -root -tree 2>/dev/null | grep -q 'TIKU Pagelume DHTML' && break
    kill -0 $app 2>/dev/null || { echo "the program ended early"; exit 1; }
    sleep 0.005
done
mapped=$(date +%s%N)
echo "first window after: $(( (mapped - start) / 1000000 )) ms"
xclock -update 1 >/dev/null 2>&1 &
xc=$!
sleep 3
a0=$(ticks $app); x0=$(ticks $xc)
sleep "$secs"
a1=$(ticks $app); x1=$(ticks $xc)
echo "tikupage CPU over ${secs}s: $(( a1 - a0 )) ticks = $(awk -v t=$((a1-a0)) -v s=$secs -v hz=$hz 'BEGIN{printf "%.3f", 100*t/hz/s}') % of a core"
echo "xclock   CPU over ${secs}s: $(( x1 - x0 )) ticks = $(awk -v t=$((x1-x0)) -v s=$secs -v hz=$hz 'BEGIN{printf "%.3f", 100*t/hz/s}') % of a core"
echo "tikupage resident: $(grep VmRSS /proc/$app/status | awk '{print $2}') kB"
echo "xclock   resident: $(grep VmRSS /proc/$xc/status | awk '{print $2}') kB"
kill $xc $app 2>/dev/null || true
wait $app 2>/dev/null || true
rm -rf "$cfg"
