#!/bin/sh
# Piles, rolls, edges, thumbnails and flips on 4000 x 3000 in one run, with
# ImageMagick's nearest operations beside them:
#   FlipVertical                   -flip   (same picture: checked pixel for pixel)
#   FlipHorizontal                 -flop   (same picture: checked pixel for pixel)
#   EdgeShaded(1, -50)             -edge 1 (an edge filter too, not the same picture)
#   ThumbnailKaleidoscope(10)      -scale 10% (the reduction alone: ours also tiles
#                                  the 400 x 300 picture, mirrored, over the whole
#                                  image; the unmirrored tile is compared with
#                                  ImageMagick's reduction: sizes and PSNR)
#   PileHorizontalFromStart(100, 10, 1, 1), PileVerticalFromEnd(100, 10, 50, 1),
#   RollHorizontal, RollVertical (shade 0, angle 0): no ImageMagick peer
# and the repaints of the pile dialog (every mode), the roll dialog (both
# rolls) and the random-shape dialog (both shapes at the highest fineness,
# min(W, H) div 2 = 1500) against 16 ms.
#
#   bench/piles.sh                  builds bench_piles in build-bench/
#   BENCH_BIN=path bench/piles.sh   uses an existing bench_piles
#   RUNS=n                          best of n ImageMagick runs (default 3)
#
# ImageMagick's time is that of reading the PPM input, running the operation
# and writing to null:, minus the time of a run that only reads the input.
# (A read-only run of an MPC copy maps the pixels without touching them, so
# subtracting it would charge the peer with paging its input in.)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-${BUILD_DIR:-$ROOT/build-bench}}
RUNS=${RUNS:-3}

IM=$(command -v convert 2>/dev/null || command -v magick 2>/dev/null || true)
if [ -z "$IM" ]; then
    echo "ImageMagick is missing: installing it" >&2
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y imagemagick >&2; else sudo apt-get install -y imagemagick >&2; fi
    IM=$(command -v convert 2>/dev/null || command -v magick)
fi
CMP=$(command -v compare 2>/dev/null || true)

if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_piles -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_piles
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

PILES_DIR=$TMP QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BENCH_BIN" --benchmark_format=csv \
    --benchmark_min_time=0.5 2>/dev/null >"$TMP/ours.csv"
ours() {
    awk -F, -v n="\"$1\"" '$1 == n || $1 == substr(n, 2, length(n) - 2) {
        t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.2f", t }' "$TMP/ours.csv"
}
now_ms() { date +%s%3N; }
best_of() {
    n=$1; shift
    best=""
    i=0
    while [ "$i" -lt "$n" ]; do
        s=$(now_ms); "$@" >/dev/null 2>&1; e=$(now_ms)
        t=$((e - s))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
        i=$((i + 1))
    done
    echo "$best"
}
# Pixels that differ between two pictures of one size ("size" when not).
differing() {
    if [ "$("$IM" "$1" -format '%wx%h' info:)" != "$("$IM" "$2" -format '%wx%h' info:)" ]; then
        echo "size"
    elif [ -n "$CMP" ]; then
        "$CMP" -metric AE "$1" "$2" null: 2>&1 || true
    else
        "$IM" "$1" "$2" -metric AE -compare -format '%[distortion]' info:
    fi
}

base=$(best_of "$RUNS" "$IM" "$TMP/in.ppm" null:)
imFlip=$(best_of "$RUNS" "$IM" "$TMP/in.ppm" -flip null:)
imFlop=$(best_of "$RUNS" "$IM" "$TMP/in.ppm" -flop null:)
imEdge=$(best_of "$RUNS" "$IM" "$TMP/in.ppm" -edge 1 null:)
imScale=$(best_of "$RUNS" "$IM" "$TMP/in.ppm" -scale 10% null:)
"$IM" "$TMP/in.ppm" -flip "$TMP/im-flip.ppm"
"$IM" "$TMP/in.ppm" -flop "$TMP/im-flop.ppm"
"$IM" "$TMP/in.ppm" -scale 10% "$TMP/im-thumb.ppm"

flipDiff=$(differing "$TMP/flip.ppm" "$TMP/im-flip.ppm")
flopDiff=$(differing "$TMP/flop.ppm" "$TMP/im-flop.ppm")
thumbSize=$("$IM" "$TMP/thumb.ppm" -format '%wx%h' info:)
imThumbSize=$("$IM" "$TMP/im-thumb.ppm" -format '%wx%h' info:)
if [ "$thumbSize" = "$imThumbSize" ]; then
    if [ -n "$CMP" ]; then
        psnr=$("$CMP" -metric PSNR "$TMP/thumb.ppm" "$TMP/im-thumb.ppm" null: 2>&1 || true)
    else
        psnr=$("$IM" "$TMP/thumb.ppm" "$TMP/im-thumb.ppm" -metric PSNR -compare -format '%[distortion]' info:)
    fi
    psnr="PSNR $psnr dB"
else
    psnr="sizes differ"
fi

echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||")"
echo "ImageMagick threads: $("$IM" -list resource | awk '/Thread/ { print $2 }') (MAGICK_THREAD_LIMIT sets them; ours run on one)"
echo "ImageMagick read-only baseline subtracted: $base ms"
echo "Differing pixels: FlipVertical / -flip $flipDiff, FlipHorizontal / -flop $flopDiff"
echo "Reduced picture: ours (one tile of the kaleidoscope) $thumbSize, -scale 10% $imThumbSize, $psnr"
printf '%-36s %11s  %-18s %8s %8s\n' "operation" "Quillora ms" "ImageMagick" "IM ms" "IM/ours"
row() {
    awk -v name="$1" -v a="$2" -v peer="$3" -v b="$4" -v base="$base" 'BEGIN {
        if (peer == "") { printf "%-36s %11.2f\n", name, a; exit }
        im = b - base; if (im < 1) im = 1;
        printf "%-36s %11.2f  %-18s %8.1f %7.2fx\n", name, a, peer, im, im / a }'
}
row "PileHorizontalFromStart(100,10,1,1)" "$(ours BM_PileHorizontalFromStart)" "" ""
row "PileVerticalFromEnd(100,10,50,1)" "$(ours BM_PileVerticalFromEnd)" "" ""
row "RollHorizontal(-0.0, 0) -> 1272 wide" "$(ours BM_RollHorizontal)" "" ""
row "RollVertical(-0.0, 0) -> 954 high" "$(ours BM_RollVertical)" "" ""
row "FlipVertical" "$(ours BM_FlipVertical)" "-flip (same)" "$imFlip"
row "FlipHorizontal" "$(ours BM_FlipHorizontal)" "-flop (same)" "$imFlop"
row "EdgeShaded(1, -50)" "$(ours BM_EdgeShaded)" "-edge 1 (other)" "$imEdge"
row "ThumbnailKaleidoscope(10)" "$(ours BM_ThumbnailKaleidoscope10)" "-scale 10%" "$imScale"
echo "dialog repaints on the 4000 x 3000 image, goal 16 ms:"
repaint() {
    t=$(ours "$2")
    if [ -z "$t" ]; then
        printf '  %-34s %11s\n' "$1" "missing"
    else
        awk -v name="$1" -v t="$t" 'BEGIN {
            printf "  %-34s %11.2f ms (%s)\n", name, t, t <= 16 ? "within" : "over" }'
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
