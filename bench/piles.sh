#!/bin/sh
# Piles, rolls, edges, thumbnails and flips on 4000 x 3000 in one run, with
# ImageMagick's nearest operations beside them (bench_piles):
#   FlipVertical                   -flip   (same picture: checked pixel for pixel)
#   FlipHorizontal                 -flop   (same picture: checked pixel for pixel)
#   EdgeShaded(1, -50)             -edge 1 (an edge filter too, not the same picture)
#   ThumbnailKaleidoscope(10)      -scale 10% (the reduction alone: ours also tiles
#                                  the 400 x 300 picture, mirrored, over a new
#                                  full-sized layer; its unmirrored tile is
#                                  compared with ImageMagick's reduction: sizes
#                                  and PSNR)
#   PileHorizontalFromStart(100, 10, 1, 1), PileVerticalFromEnd(100, 10, 50, 1),
#   RollHorizontal, RollVertical (shade 0, angle 0): no ImageMagick peer
# and the repaints of the pile dialog (every mode), the roll dialog (both
# rolls) and the random-shape dialog (both shapes at the highest fineness,
# min(W, H) div 2 = 1500) against 16 ms.
#
#   bench/piles.sh [build folder]   builds bench_piles (Release, default build-bench/)
#   BENCH_BIN=path                  uses an existing bench_piles
#   RUNS=n                          best of n runs on every side (default 3)
#   REPS=n                          ImageMagick operations per command (default 5;
#                                   five times as many for the cheap -scale)
#   CORE=n                          the core of the one-core columns (default 0)
#
# ImageMagick reads the PPM input once and runs its operation several times
# on clones of it ("( +clone -flip +delete )" ...); its time per operation is
# that command's best wall time minus the best of the same command without
# the operations, divided by their number, so the decoding and most of its
# noise fall out ("noise": the difference was not positive).
# (A read-only run of an MPC copy maps the pixels without touching them, so
# subtracting it would charge the peer with paging its input in.)
# "all threads": every side uses all its threads (of ours only the shaded
# edges share their rows among threads; the rest run on one);
# "one core": every side is pinned to core CORE, ImageMagick with one thread.
# Ratios are our time over the peer's: below 1 means ours is faster.
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}
REPS=${REPS:-5}

bench_imagemagick
bench_build bench_piles
bench_tmp memory

# Ours: the best time of RUNS repetitions, in milliseconds; the operations
# also pinned to one core.
PILES_DIR=$TMP "$BENCH_BIN" --benchmark_repetitions="$RUNS" --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null >"$TMP/ours_all.csv"
taskset -c "$CORE" "$BENCH_BIN" --benchmark_filter='^BM_[A-Za-z]+[0-9]*$' --benchmark_repetitions="$RUNS" \
    --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null >"$TMP/ours_one.csv"

# ImageMagick's reading of the input, then N clones given the operation OP.
im_reps() {
    set -- "$IM" "$TMP/in.ppm"
    im_rep=0
    while [ "$im_rep" -lt "$N" ]; do
        # The operation's words split on purpose ("-edge 1").
        # shellcheck disable=SC2086
        set -- "$@" "(" +clone $OP +delete ")"
        im_rep=$((im_rep + 1))
    done
    "$@" null:
}
im_read() { "$IM" "$TMP/in.ppm" null:; }

# Same pictures: differing pixels ("size" when the sizes differ).
differing() {
    if [ "$("$IM" "$1" -format '%wx%h' info:)" != "$("$IM" "$2" -format '%wx%h' info:)" ]; then
        echo "size"
    else
        bench_ae "$1" "$2"
    fi
}
"$IM" "$TMP/in.ppm" -flip "$TMP/im-flip.ppm"
"$IM" "$TMP/in.ppm" -flop "$TMP/im-flop.ppm"
"$IM" "$TMP/in.ppm" -scale 10% "$TMP/im-thumb.ppm"
flipDiff=$(differing "$TMP/flip.ppm" "$TMP/im-flip.ppm")
flopDiff=$(differing "$TMP/flop.ppm" "$TMP/im-flop.ppm")
thumbSize=$("$IM" "$TMP/thumb.ppm" -format '%wx%h' info:)
imThumbSize=$("$IM" "$TMP/im-thumb.ppm" -format '%wx%h' info:)
if [ "$thumbSize" = "$imThumbSize" ]; then
    psnr="PSNR $(bench_psnr "$TMP/thumb.ppm" "$TMP/im-thumb.ppm") dB"
else
    psnr="sizes differ"
fi

base_all=$(bench_all "$RUNS" im_read)
base_one=$(bench_one "$RUNS" im_read)

echo "4000 x 3000, ImageMagick $IM_VERSION; $(nproc) cores, one-core columns on core $CORE"
echo "ImageMagick reading the input (subtracted, ms): $base_all (one core $base_one); $REPS operations per command, $((5 * REPS)) of -scale"
echo "Differing pixels: FlipVertical / -flip $flipDiff, FlipHorizontal / -flop $flopDiff"
echo "Reduced picture: ours (one tile of the kaleidoscope) $thumbSize, -scale 10% $imThumbSize, $psnr"
printf '%-38s %-16s %9s %9s %8s %9s %9s %8s\n' "operation" "ImageMagick" "ours ms" "peer ms" "ours/p" "ours 1c" "peer 1c" "ours/p"

# name, our benchmark, ImageMagick's label and operation (none: no peer),
# operations per command.
row() {
    name=$1 bm=$2 label=$3 OP=$4 N=${5:-$REPS}
    qa=$(bench_ms "$TMP/ours_all.csv" "$bm" 2)
    qo=$(bench_ms "$TMP/ours_one.csv" "$bm" 2)
    if [ -z "$OP" ]; then
        awk -v name="$name" -v qa="$qa" -v qo="$qo" 'BEGIN {
            printf "%-38s %-16s %9.2f %9s %8s %9.2f %9s %8s\n", name, "-", qa, "-", "-", qo, "-", "-" }'
        return
    fi
    pa=$(bench_all "$RUNS" im_reps)
    po=$(bench_one "$RUNS" im_reps)
    awk -v name="$name" -v label="$label" -v qa="$qa" -v qo="$qo" -v pa="$pa" -v po="$po" \
        -v ba="$base_all" -v bo="$base_one" -v n="$N" 'BEGIN {
        # Below the noise of the reading when the difference is not positive.
        a = (pa - ba) / n; o = (po - bo) / n
        pa = a > 0 ? sprintf("%9.1f", a) : sprintf("%9s", "noise"); ra = a > 0 ? sprintf("%8.3f", qa / a) : sprintf("%8s", "-")
        po = o > 0 ? sprintf("%9.1f", o) : sprintf("%9s", "noise"); ro = o > 0 ? sprintf("%8.3f", qo / o) : sprintf("%8s", "-")
        printf "%-38s %-16s %9.2f %s %s %9.2f %s %s\n", name, label, qa, pa, ra, qo, po, ro }'
}
row "PileHorizontalFromStart(100, 10, 1, 1)" BM_PileHorizontalFromStart "" ""
row "PileVerticalFromEnd(100, 10, 50, 1)" BM_PileVerticalFromEnd "" ""
row "RollHorizontal(-0.0, 0): 1272 wide" BM_RollHorizontal "" ""
row "RollVertical(-0.0, 0): 954 high" BM_RollVertical "" ""
row "FlipVertical" BM_FlipVertical "-flip (same)" "-flip"
row "FlipHorizontal" BM_FlipHorizontal "-flop (same)" "-flop"
row "EdgeShaded(1, -50)" BM_EdgeShaded "-edge 1 (other)" "-edge 1"
row "ThumbnailKaleidoscope(10)" BM_ThumbnailKaleidoscope10 "-scale 10%" "-scale 10%" $((5 * REPS))

echo "dialog repaints on the 4000 x 3000 image, goal 16 ms:"
repaint() {
    t=$(bench_ms "$TMP/ours_all.csv" "$2" 2)
    if [ -z "$t" ]; then
        printf '  %-36s %9s\n' "$1" "missing"
    else
        awk -v name="$1" -v t="$t" 'BEGIN { printf "  %-36s %9.2f ms (%s)\n", name, t, t <= 16 ? "within" : "over" }'
    fi
}
m=0
while [ "$m" -le 11 ]; do
    repaint "pile dialog, mode $m" "BM_PileDialogRepaint/$m"
    m=$((m + 1))
done
repaint "roll dialog, horizontal (mode 1)" "BM_RollDialogRepaint/1"
repaint "roll dialog, vertical (mode 2)" "BM_RollDialogRepaint/2"
repaint "random shapes, triangles, 1500" "BM_RandomPolygonDialogRepaintFinest/0"
repaint "random shapes, quadrilaterals, 1500" "BM_RandomPolygonDialogRepaintFinest/1"
