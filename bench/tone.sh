#!/bin/sh
# Tone, colour, gradient, hue and print effects against ImageMagick, in one
# run, on 4000 x 3000 images:
#   ChangeLevels (24, 231)        -level 9.411765%,90.588235% (24 and 231 of 255)
#   ChangeBrightness (40)         -evaluate add 40 (per 255)
#   ChangeHSB (10, 20, 5)         -modulate 102,108,106 (a like amount of work)
#   ChangeGamma (2.0)             -gamma 2.0
#   Posterize (4)                 -posterize 4
#   ToBinary (128)                -colorspace gray -threshold 50%
#   ColorFilterTwoColors          -colorspace gray +level-colors blue,yellow
#   GradientRadialBlack           radial-gradient: multiplied into the grey
#   HueGradientHorizontal, HueGradientHexagon (side 20): no ImageMagick peer
#   PrintTwoColorsOrdered         -colorspace gray -ordered-dither o4x4 then two colours
#   PrintTwoColorsDiffusion       -dither FloydSteinberg -colors 2
#
#   bench/tone.sh                 builds bench_tone in build-bench/
#   BENCH_BIN=path bench/tone.sh  uses an existing bench_tone
#   RUNS=n                        best of n ImageMagick runs (default 3)
#
# The levels, brightness and gamma results of both sides are compared pixel
# by pixel (the number of differing pixels is printed); the other rows are
# like work with ImageMagick's own rule. ImageMagick times are taken on an MPC
# copy of the input minus the time of a run that only reads it.
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}

bench_imagemagick
bench_build bench_tone
bench_tmp

bench_run_ours QZ_TONE_DUMP="$TMP"
ours() { bench_ours "$1" 1; }

bench_inputs in
"$IM" -size 4000x3000 radial-gradient:white-black "$TMP/radial.mpc"

# Same rule, checked: differing pixels of ImageMagick's result against ours.
"$IM" "$TMP/in.mpc" -evaluate add 15.686275% "$TMP/im_brightness.ppm"
"$IM" "$TMP/in.mpc" -level 9.411765%,90.588235% "$TMP/im_levels.ppm"
"$IM" "$TMP/in.mpc" -gamma 2.0 "$TMP/im_gamma.ppm"
# Exact, and within one level of 255 (ImageMagick rounds where we truncate).
diffcount() {
    echo "$(bench_ae "$TMP/$1.ppm" "$TMP/im_$1.ppm") (off by more than one level: $(bench_ae "$TMP/$1.ppm" "$TMP/im_$1.ppm" 0.5%))"
}

base=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" null:)
imLevels=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -level 9.411765%,90.588235% null:)
imBright=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -evaluate add 15.686275% null:)
imHsb=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -modulate 102,108,106 null:)
imGamma=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -gamma 2.0 null:)
imPost=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -posterize 4 null:)
imBin=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray -threshold 50% null:)
imTwo=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray +level-colors blue,yellow null:)
imRad=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray "$TMP/radial.mpc" -compose multiply -composite null:)
imOrd=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray -ordered-dither o4x4 +level-colors blue,yellow null:)
imDif=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -dither FloydSteinberg -colors 2 null:)

echo "4000 x 3000, ImageMagick: $IM_NAME"
echo "ImageMagick read-only baseline subtracted: $base ms"
echo "Differing pixels, same rule: brightness $(diffcount brightness), levels $(diffcount levels), gamma $(diffcount gamma)"
printf '%-26s %12s %14s %10s\n' "effect" "Quillora ms" "ImageMagick ms" "IM/ours"
row() {
    awk -v a="$2" -v b="$3" -v base="$base" -v name="$1" 'BEGIN {
        if (b == "") { printf "%-26s %12.1f %14s %10s\n", name, a, "-", "-"; exit }
        im = b - base; if (im < 1) im = 1;
        printf "%-26s %12.1f %14.1f %9.1fx\n", name, a, im, im / a }'
}
row "ChangeLevels" "$(ours BM_ChangeLevels)" "$imLevels"
row "ChangeBrightness" "$(ours BM_ChangeBrightness)" "$imBright"
row "ChangeHSB" "$(ours BM_ChangeHSB)" "$imHsb"
row "ChangeGamma" "$(ours BM_ChangeGamma)" "$imGamma"
row "Posterize" "$(ours BM_Posterize)" "$imPost"
row "ToBinary" "$(ours BM_ToBinary)" "$imBin"
row "ColorFilterTwoColors" "$(ours BM_ColorFilterTwoColors)" "$imTwo"
row "GradientRadialBlack" "$(ours BM_GradientRadialBlack)" "$imRad"
row "HueGradientHorizontal" "$(ours BM_HueGradientHorizontal)" ""
row "HueGradientHexagon" "$(ours BM_HueGradientHexagon)" ""
row "PrintTwoColorsOrdered" "$(ours BM_PrintTwoColorsOrdered)" "$imOrd"
row "PrintTwoColorsDiffusion" "$(ours BM_PrintTwoColorsDiffusion)" "$imDif"
