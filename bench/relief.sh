#!/bin/sh
# Relief speed on 4000 x 3000 in one run: ButtonBevel(150, 128, 128) against
# ImageMagick -raise 150x150 (ratio), and our Pyramid(40, 40, 20, 20), both
# plate-chocolate and cylinder feeds at the dialogs' defaults,
# BlindCross(30, 3.0, 3.0) and a repaint of every relief dialog at its
# defaults.
#
#   bench/relief.sh                 builds bench_relief in build-bench/
#   BENCH_BIN=path bench/relief.sh  uses an existing bench_relief
#   RUNS=n                          best of n ImageMagick runs (default 3)
#
# Both bevels lighten the left and top borders and darken the right and
# bottom ones by their own blends; the script checks that on both outputs
# (band means against the input's) and that the sizes agree. ImageMagick's
# time is taken on an MPC copy minus a read-only run.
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

if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_relief -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_relief
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

RELIEF_DIR=$TMP QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BENCH_BIN" --benchmark_format=csv \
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

"$IM" "$TMP/in.ppm" "$TMP/in.mpc"
base=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" null:)
imRaise=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -raise 150x150 null:)
"$IM" "$TMP/in.mpc" -raise 150x150 "$TMP/raise.ppm"

mean() { "$IM" "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean*255]' info:; }
for f in raise bevel; do
    size=$("$IM" "$TMP/$f.ppm" -format '%wx%h' info:)
    [ "$size" = "4000x3000" ] || { echo "$f gave $size" >&2; exit 1; }
    for band in "left 140x2600+0+200" "top 3600x140+200+0" "right 140x2600+3855+200" "bottom 3600x140+200+2855"; do
        set -- $band
        a=$(mean "$TMP/in.ppm" "$2"); b=$(mean "$TMP/$f.ppm" "$2")
        awk -v n="$1" -v a="$a" -v b="$b" -v f="$f" 'BEGIN {
            lighter = (n == "left" || n == "top");
            if ((lighter && b <= a) || (!lighter && b >= a)) { print f ": the " n " band does not change as a bevel should"; exit 1 } }'
    done
done

copy=$(ours BM_CopyPixelsToSource)
echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||")"
echo "ImageMagick read-only baseline subtracted: $base ms"
awk -v a="$(ours BM_ButtonBevel150)" -v b="$imRaise" -v base="$base" 'BEGIN {
    im = b - base; if (im < 1) im = 1;
    printf "%-36s %10.1f ms\n%-36s %10.1f ms\n%-36s %9.1fx\n", "ButtonBevel(150, 128, 128)", a,
        "ImageMagick -raise 150x150", im, "ImageMagick / ours", im / a }'
printf '%-36s %10s ms\n' "Pyramid(40, 40, 20, 20)" "$(ours BM_Pyramid40)"
printf '%-36s %10s ms\n' "PlateChocolateHorizontalFeed default" "$(ours BM_ChocolateHorizontal)"
printf '%-36s %10s ms\n' "PlateChocolateVerticalFeed default" "$(ours BM_ChocolateVertical)"
printf '%-36s %10s ms\n' "CylinderHorizontalFeed default" "$(ours BM_CylinderHorizontal)"
printf '%-36s %10s ms\n' "CylinderVerticalFeed default" "$(ours BM_CylinderVertical)"
awk -v a="$(ours BM_BlindCross30)" -v c="$copy" 'BEGIN { printf "%-36s %10.2f ms\n", "BlindCross(30, 3.0, 3.0)", a - c }'
printf '%-36s %10s ms\n' "pyramid dialog repaint (defaults)" "$(ours BM_PyramidDialogRepaint)"
for m in 0 1 2 3 4 5; do
    printf '%-36s %10s ms\n' "blind dialog repaint, mode $m" "$(ours BM_BlindDialogRepaint/$m)"
done
printf '%-36s %10s ms\n' "button dialog repaint (defaults)" "$(ours BM_ButtonDialogRepaint)"
printf '%-36s %10s ms\n' "chocolate dialog repaint (defaults)" "$(ours BM_ChocolateDialogRepaint)"
printf '%-36s %10s ms\n' "cylinder dialog repaint (defaults)" "$(ours BM_CylinderDialogRepaint)"
