#!/bin/sh
# Light and material speed on 4000 x 3000 in one run: MetalColor(70) against
# ImageMagick -clut with the same 256-entry curve (outputs compared, they must
# be equal), LightCloud(20, 250) against ImageMagick -morphology Dilate
# Disk:20 (the nearest standard operation: a per-channel maximum over a disc
# without the fade, so not the same picture; the ratio is reported as such),
# LightSnow(20, -30, 30, 90 degrees, 250), Illustration(50, 100), and the
# repaints of the metal dialog, the light source dialog in its three modes
# and the four light-diffusion dialogs at their defaults.
#
#   bench/light.sh                 builds bench_light in build-bench/
#   BENCH_BIN=path bench/light.sh  uses an existing bench_light
#   RUNS=n                         best of n ImageMagick runs (default 3)
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}

bench_imagemagick
bench_build bench_light
bench_tmp

bench_run_ours LIGHT_DIR="$TMP"

bench_inputs in clut
base=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" null:)
imClut=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" "$TMP/clut.mpc" -interpolate integer -clut null:)
"$IM" "$TMP/in.mpc" "$TMP/clut.mpc" -interpolate integer -clut "$TMP/clut_out.ppm"
diff=$(bench_ae "$TMP/clut_out.ppm" "$TMP/metal.ppm")
[ "$diff" = "0" ] || { echo "ImageMagick -clut differs from MetalColor(70) in $diff pixels" >&2; exit 1; }
imDilate=$(bench_best 1 "$IM" "$TMP/in.mpc" -morphology Dilate Disk:20 null:)

restore=$(bench_ours BM_Restore)
echo "4000 x 3000, ImageMagick: $IM_NAME"
grep 'light pixels' "$TMP/ours.err" || true
echo "ImageMagick read-only baseline subtracted: $base ms"
bench_versus "MetalColor(70)" "$(bench_ours BM_MetalColor70)" "ImageMagick -clut" "$(bench_net "$imClut" "$base")" "(same output)"
bench_versus "LightCloud(20, 250)" "$(bench_minus "$(bench_ours BM_LightCloud20)" "$restore" 2)" \
    "ImageMagick -morphology Dilate Disk:20" "$(bench_net "$imDilate" "$base")" "(not the same picture)" 2
bench_line "LightSnow(20, -30, 30, 90, 250)" "$(bench_minus "$(bench_ours BM_LightSnow20)" "$restore")"
bench_line "Illustration(50, 100)" "$(bench_ours BM_Illustration50)"
bench_line "metal dialog repaint (defaults)" "$(bench_ours BM_MetalDialogRepaint)"
for m in 0 1 2; do
    bench_line "light source dialog repaint, mode $m" "$(bench_ours BM_LightSourceDialogRepaint/$m)"
done
bench_line "glow dialog repaint, preview on" "$(bench_ours BM_CloudDialogRepaint)"
bench_line "line dialog repaint, preview on" "$(bench_ours BM_LineDialogRepaint)"
bench_line "cross dialog repaint, preview on" "$(bench_ours BM_CrossDialogRepaint)"
bench_line "snow dialog repaint, preview on" "$(bench_ours BM_SnowDialogRepaint)"
