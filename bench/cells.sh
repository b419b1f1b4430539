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
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}
LABEL_WIDTH=44

bench_imagemagick
bench_build bench_cells
bench_tmp

bench_run_ours CELLS_DIR="$TMP"

bench_inputs in
base=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" null:)
imWashi=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -spread 3 -statistic Median 7x7 null:)
"$IM" "$TMP/in.mpc" -spread 3 -statistic Median 7x7 "$TMP/im.ppm"

for f in im washi; do
    size=$("$IM" "$TMP/$f.ppm" -format '%wx%h' info:)
    [ "$size" = "4000x3000" ] || { echo "$f gave $size" >&2; exit 1; }
    "$IM" "$TMP/$f.ppm" -crop 2400x1600+200+1300 +repage -filter box -resize 5% "$TMP/$f-small.ppm"
done
rmse=$("$CMP" -metric RMSE "$TMP/im-small.ppm" "$TMP/washi-small.ppm" null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
awk -v e="$rmse" 'BEGIN { if (e + 0 > 0.02) { print "washi: the reduced outputs differ (RMSE " e ")"; exit 1 } }'

copy=$(bench_ours BM_RestoreInput)
echo "4000 x 3000, ImageMagick: $IM_NAME"
echo "ImageMagick read-only baseline subtracted: $base ms; washi outputs, reduced 1/20: RMSE $rmse"
bench_line "TileHexagons(20)" "$(bench_ours BM_TileHexagons)"
bench_line "TileSphere(20, 5, 50, 0.8, 0, 0, 0, 0)" "$(bench_ours BM_TileSphere)"
bench_line "GlassTriangles(10, 10)" "$(bench_ours BM_GlassTriangles)"
bench_line "GlassDiamonds(10, 10)" "$(bench_ours BM_GlassDiamonds)"
bench_line "GlassHexagons(10, 10)" "$(bench_ours BM_GlassHexagons)"
bench_line "CrystalUp(10, 100, 10)" "$(bench_ours BM_CrystalUp)"
bench_line "TwillCross(10, 100, 10, 11)" "$(bench_ours BM_TwillCross11)"
bench_line "BeadsDouble(10, 100, 10, 0)" "$(bench_ours BM_BeadsDouble)"
bench_line "CircleTiles(10, 0)" "$(bench_ours BM_CircleTiles)"
bench_line "RandomTriangles(50, 37)" "$(bench_ours BM_RandomTriangles)"
bench_line "RandomTriangles(810, 607), opening" "$(bench_ours BM_RandomTrianglesOpening)"
bench_line "RandomRectangles(810, 607), opening" "$(bench_ours BM_RandomRectanglesOpening)"
awk -v d="$(bench_minus "$(bench_ours BM_WashiDefault)" "$copy" 2)" -v a="$(bench_minus "$(bench_ours BM_Washi3)" "$copy" 2)" \
    -v im="$(bench_net "$imWashi" "$base")" 'BEGIN {
    printf "%-44s %10.1f ms\n%-44s %10.1f ms\n%-44s %10.1f ms\n%-44s %9.2fx\n%-44s %9.2fx\n",
        "washi, dialog defaults (roughness 40, r 3)", d,
        "washi, roughness 3, r 3", a,
        "ImageMagick -spread 3 -statistic Median 7x7", im,
        "ImageMagick / ours (roughness 3)", im / a,
        "ImageMagick / ours (dialog defaults)", im / d }'
awk -v g="$(bench_ours BM_GlassDialogRepaintHexagons)" -v w="$(bench_ours BM_WashiDialogRepaint7)" 'BEGIN {
    printf "%-44s %10.2f ms (%s 16 ms)\n", "glass dialog repaint (hexagons)", g, g <= 16 ? "within" : "over";
    printf "%-44s %10.2f ms (%s 16 ms)\n", "washi dialog repaint (r = 7)", w, w <= 16 ? "within" : "over" }'
