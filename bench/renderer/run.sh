#!/usr/bin/env bash
# The renderer side by side: the engine's grid and batch, libtcod's OpenGL 2 renderer and the
# floor (clear and present only), drawing full screens of random characters at 80 x 24, 160 x 48
# and 320 x 96, in interleaved rounds, each frame timed to the return of glFinish after the
# swap; then the start-up of each to its first presented frame, against a plain SFML program.
# run.sh BUILD_DIR [ROUNDS [FRAMES]]; needs a display.
set -euo pipefail
bin=$1/bench
rounds=${2:-5}
frames=${3:-150}
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for round in $(seq "$rounds"); do
  for columns in 80 160 320; do
    run() { echo "$columns $("$@" | tail -n 1)" >>"$out"; }
    run "$bin/floor_frames" frames "$columns" "$frames"
    run "$bin/engine_frames" frames "$columns" "$frames"
    run "$bin/engine_frames" frames "$columns" "$frames" batch
    if [ -x "$bin/tcod_frames" ]; then
      run "$bin/tcod_frames" frames "$columns" "$frames"
      run "$bin/tcod_frames" frames "$columns" "$frames" black
    fi
  done
  for program in floor_frames engine_frames tcod_frames; do
    [ -x "$bin/$program" ] || continue
    start=$(date +%s%N)
    line=$("$bin/$program" startup 80 | tail -n 1)
    echo "startup $start $line" >>"$out"
  done
done

python3 - "$out" <<'PY'
import statistics, sys
frames, startup, grid = {}, {}, []
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == "startup":
        start_ns, name, first, peak = int(f[1]), f[2], float(f[5]), float(f[7])
        startup.setdefault(name, []).append((first - start_ns / 1e6, peak))
        if len(f) > 11:
            grid.append((float(f[9]), float(f[11])))
    else:
        frames.setdefault((int(f[0]), f[1]), []).append(float(f[4]))
med = {k: statistics.median(v) for k, v in frames.items()}
print("frame time, ms (median of %d rounds; worst round in brackets)" % len(next(iter(frames.values()))))
for columns in (80, 160, 320):
    row = {name: med[(c, name)] for (c, name) in med if c == columns}
    worst = {name: max(frames[(c, name)]) for (c, name) in frames if c == columns}
    print("  %d cols: " % columns + ", ".join("%s %.2f [%.2f]" % (n, row[n], worst[n]) for n in sorted(row)))
    floor = row.get("floor")
    for engine in ("engine-grid", "engine-batch"):
        if engine not in row:
            continue
        parts = ["%s / floor %.2f" % (engine, row[engine] / floor)]
        for peer in ("libtcod", "libtcod-black"):
            if peer in row:
                rounds = zip(frames[(columns, engine)], frames[(columns, peer)])
                parts.append("/ %s %.2f (worst round %.2f)" % (peer, row[engine] / row[peer],
                             max(e / p for e, p in rounds)))
        print("    " + ", ".join(parts))
    if "libtcod" in row:
        print("    libtcod / floor %.2f, libtcod-black / floor %.2f" % (row["libtcod"] / floor, row["libtcod-black"] / floor))
print("start-up to the first frame, 80 x 24 (median ms, median peak MB)")
for name, v in sorted(startup.items()):
    print("  %s %.1f ms, %.0f MB" % (name, statistics.median(t for t, _ in v), statistics.median(p for _, p in v)))
if "engine" in startup and "sfml" in startup:
    e = statistics.median(t for t, _ in startup["engine"]); s = statistics.median(t for t, _ in startup["sfml"])
    em = statistics.median(p for _, p in startup["engine"]); sm = statistics.median(p for _, p in startup["sfml"])
    print("  engine / sfml %.2f, %+.0f MB" % (e / s, em - sm))
if grid:
    print("  the engine's second frame, which makes the grid: %.1f ms, peak then %.0f MB"
          % (statistics.median(t for t, _ in grid), statistics.median(p for _, p in grid)))
PY
