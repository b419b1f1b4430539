#!/bin/sh
# Cell, tile and texture speed on 4000 x 3000 in one run, at the dialogs'
# defaults: TileHexagons, TileSphere, the three glass facets, CrystalUp,
# TwillCross (code 11), BeadsDouble, CircleTiles, RandomTriangles(50, 37),
# both random shapes at the opening fineness (810, 607); the washi
# command's operations against ImageMagick -spread 3 -statistic Median 7x7
# (the nearest equivalent: a random scatter, then the median of the 7 x 7
# window; ratio), and repaints of the glass dialog (hexagons) and the washi
# dialog (radius 7) against 16 ms.
#
#   bench/cells.sh                  builds bench_cells in build-bench/
#   BENCH_BIN=path bench/cells.sh   uses an existing bench_cells
#   RUNS=n                          best of n ImageMagick runs (default 3)
#
# The scatters draw different random offsets, so the outputs are compared
# after a 1/20 box reduction (which averages the scatter away): the script
# checks the sizes and that the reduced outputs agree (RMSE under 2 %) on the
# part of the test picture whose channels do not wrap round from 255 to 0
# (there the colours are two-valued and the filters pick differently).
# ImageMagick's time is taken on an MPC copy minus a read-only run; ours
# minus the copy of the input that starts each run.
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
    cmake --build "$BUILD" --target bench_cells -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_cells
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

CELLS_DIR=$TMP QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BENCH_BIN" --benchmark_format=csv \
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
imWashi=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -spread 3 -statistic Median 7x7 null:)
"$IM" "$TMP/in.mpc" -spread 3 -statistic Median 7x7 "$TMP/im.ppm"

for f in im washi; do
    size=$("$IM" "$TMP/$f.ppm" -format '%wx%h' info:)
    [ "$size" = "4000x3000" ] || { echo "$f gave $size" >&2; exit 1; }
    "$IM" "$TMP/$f.ppm" -crop 2400x1600+200+1300 +repage -filter box -resize 5% "$TMP/$f-small.ppm"
done
if [ -n "$CMP" ]; then
    rmse=$("$CMP" -metric RMSE "$TMP/im-small.ppm" "$TMP/washi-small.ppm" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
else
    rmse=$("$IM" "$TMP/im-small.ppm" "$TMP/washi-small.ppm" -metric RMSE -compare -format '%[distortion]' info:)
fi
awk -v e="$rmse" 'BEGIN { if (e + 0 > 0.02) { print "washi: the reduced outputs differ (RMSE " e ")"; exit 1 } }'

copy=$(ours BM_RestoreInput)
echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||")"
echo "ImageMagick read-only baseline subtracted: $base ms; washi outputs, reduced 1/20: RMSE $rmse"
printf '%-44s %10s ms\n' "TileHexagons(20)" "$(ours BM_TileHexagons)"
printf '%-44s %10s ms\n' "TileSphere(20, 5, 50, 0.8, 0, 0, 0, 0)" "$(ours BM_TileSphere)"
printf '%-44s %10s ms\n' "GlassTriangles(10, 10)" "$(ours BM_GlassTriangles)"
printf '%-44s %10s ms\n' "GlassDiamonds(10, 10)" "$(ours BM_GlassDiamonds)"
printf '%-44s %10s ms\n' "GlassHexagons(10, 10)" "$(ours BM_GlassHexagons)"
printf '%-44s %10s ms\n' "CrystalUp(10, 100, 10)" "$(ours BM_CrystalUp)"
printf '%-44s %10s ms\n' "TwillCross(10, 100, 10, 11)" "$(ours BM_TwillCross11)"
printf '%-44s %10s ms\n' "BeadsDouble(10, 100, 10, 0)" "$(ours BM_BeadsDouble)"
printf '%-44s %10s ms\n' "CircleTiles(10, 0)" "$(ours BM_CircleTiles)"
printf '%-44s %10s ms\n' "RandomTriangles(50, 37)" "$(ours BM_RandomTriangles)"
printf '%-44s %10s ms\n' "RandomTriangles(810, 607), opening" "$(ours BM_RandomTrianglesOpening)"
printf '%-44s %10s ms\n' "RandomRectangles(810, 607), opening" "$(ours BM_RandomRectanglesOpening)"
awk -v d="$(ours BM_WashiDefault)" -v a="$(ours BM_Washi3)" -v c="$copy" -v b="$imWashi" -v base="$base" 'BEGIN {
    im = b - base; if (im < 1) im = 1; d -= c; a -= c;
    printf "%-44s %10.1f ms\n%-44s %10.1f ms\n%-44s %10.1f ms\n%-44s %9.2fx\n%-44s %9.2fx\n",
        "washi, dialog defaults (roughness 40, r 3)", d,
        "washi, roughness 3, r 3", a,
        "ImageMagick -spread 3 -statistic Median 7x7", im,
        "ImageMagick / ours (roughness 3)", im / a,
        "ImageMagick / ours (dialog defaults)", im / d }'
awk -v g="$(ours BM_GlassDialogRepaintHexagons)" -v w="$(ours BM_WashiDialogRepaint7)" 'BEGIN {
    printf "%-44s %10.2f ms (%s 16 ms)\n", "glass dialog repaint (hexagons)", g, g <= 16 ? "within" : "over";
    printf "%-44s %10.2f ms (%s 16 ms)\n", "washi dialog repaint (r = 7)", w, w <= 16 ? "within" : "over" }'
