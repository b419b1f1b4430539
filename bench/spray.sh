#!/bin/sh
# Spray speed against ImageMagick, in one run: SprayEven(10) (offsets -5..4,
# every pixel from a random neighbour) against -spread 5 on 4000 x 3000, plus
# our SandArt(100), SprayMoveFromCentre(50), NoiseColor(50),
# StreaksHorizontal(300, 50), the spray dialog's repaint in every mode (oil
# painting at r = 5 too) and the moving-spray dialog on a 1920 x 1080 desktop.
#
#   bench/spray.sh                 builds bench_spray in build-bench/
#   BENCH_BIN=path bench/spray.sh  uses an existing bench_spray
#   RUNS=n                         best of n ImageMagick runs (default 3)
#
# The two sprays draw from different generators, so their pictures differ
# pixel for pixel; both are checked to be the input's size, and ours is
# checked against the plain rule by the tests. ImageMagick is installed only
# when it is missing; its time is taken on an MPC copy minus a read-only run.
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}
LABEL_WIDTH=34

bench_imagemagick
bench_build bench_spray
bench_tmp

bench_run_ours

"$IM" -size 4000x3000 xc:gray +noise Random -depth 8 "$TMP/in.ppm"
bench_inputs in
base=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" null:)
imSpread=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -spread 5 null:)
"$IM" "$TMP/in.mpc" -spread 5 "$TMP/spread.ppm"
size=$("$IM" "$TMP/spread.ppm" -format '%wx%h' info:)
[ "$size" = "4000x3000" ] || { echo "ImageMagick's spread gave $size" >&2; exit 1; }

echo "4000 x 3000, ImageMagick: $IM_NAME"
echo "ImageMagick read-only baseline subtracted: $base ms"
bench_versus "SprayEven(10)" "$(bench_ours BM_SprayEven10)" "ImageMagick -spread 5" "$(bench_net "$imSpread" "$base")"
for n in BM_SandArt100 BM_SprayMoveFromCentre50 BM_NoiseColor50 BM_StreaksHorizontal300x50; do
    bench_line "$n" "$(bench_ours "$n")"
done
echo "spray dialog repaint (preview area of template 175), ms per mode:"
m=0
while [ "$m" -le 21 ]; do
    printf '  mode %-3s %8s\n' "$m" "$(bench_ours "BM_SprayDialogRepaint/$m")"
    m=$((m + 1))
done
printf '  oil r=5  %8s\n' "$(bench_ours BM_SprayDialogRepaintOil5)"
bench_line "moving-spray repaint, 1920 x 1080" "$(bench_ours BM_SprayMoveDialogRepaint1920x1080)"
