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
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}
LABEL_WIDTH=36

bench_imagemagick
bench_build bench_relief
bench_tmp

bench_run_ours RELIEF_DIR="$TMP"

bench_inputs in
base=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" null:)
imRaise=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -raise 150x150 null:)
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

copy=$(bench_ours BM_CopyPixelsToSource)
echo "4000 x 3000, ImageMagick: $IM_NAME"
echo "ImageMagick read-only baseline subtracted: $base ms"
bench_versus "ButtonBevel(150, 128, 128)" "$(bench_ours BM_ButtonBevel150)" "ImageMagick -raise 150x150" "$(bench_net "$imRaise" "$base")"
bench_line "Pyramid(40, 40, 20, 20)" "$(bench_ours BM_Pyramid40)"
bench_line "PlateChocolateHorizontalFeed default" "$(bench_ours BM_ChocolateHorizontal)"
bench_line "PlateChocolateVerticalFeed default" "$(bench_ours BM_ChocolateVertical)"
bench_line "CylinderHorizontalFeed default" "$(bench_ours BM_CylinderHorizontal)"
bench_line "CylinderVerticalFeed default" "$(bench_ours BM_CylinderVertical)"
bench_line "BlindCross(30, 3.0, 3.0)" "$(bench_minus "$(bench_ours BM_BlindCross30)" "$copy" 2)"
bench_line "pyramid dialog repaint (defaults)" "$(bench_ours BM_PyramidDialogRepaint)"
for m in 0 1 2 3 4 5; do
    bench_line "blind dialog repaint, mode $m" "$(bench_ours BM_BlindDialogRepaint/$m)"
done
bench_line "button dialog repaint (defaults)" "$(bench_ours BM_ButtonDialogRepaint)"
bench_line "chocolate dialog repaint (defaults)" "$(bench_ours BM_ChocolateDialogRepaint)"
bench_line "cylinder dialog repaint (defaults)" "$(bench_ours BM_CylinderDialogRepaint)"
