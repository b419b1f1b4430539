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

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-${BUILD_DIR:-$ROOT/build-bench}}
RUNS=${RUNS:-3}

find_im() {
    for c in /usr/bin/convert /usr/bin/magick; do
        if [ -x "$c" ]; then echo "$c"; return 0; fi
    done
    command -v convert 2>/dev/null || command -v magick 2>/dev/null || true
}
IM=$(find_im)
if [ -z "$IM" ]; then
    echo "ImageMagick is missing: installing it" >&2
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y imagemagick >&2; else sudo apt-get install -y imagemagick >&2; fi
    IM=$(find_im)
fi
COMPARE=$(dirname "$IM")/compare

if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_tone -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_tone
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

QZ_TONE_DUMP=$TMP "$BENCH_BIN" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null >"$TMP/ours.csv"
ours() {
    awk -F, -v n="\"$1\"" '$1 == n || $1 == substr(n, 2, length(n) - 2) {
        t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.1f", t }' "$TMP/ours.csv"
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
"$IM" -size 4000x3000 radial-gradient:white-black "$TMP/radial.mpc"

# Same rule, checked: differing pixels of ImageMagick's result against ours.
"$IM" "$TMP/in.mpc" -evaluate add 15.686275% "$TMP/im_brightness.ppm"
"$IM" "$TMP/in.mpc" -level 9.411765%,90.588235% "$TMP/im_levels.ppm"
"$IM" "$TMP/in.mpc" -gamma 2.0 "$TMP/im_gamma.ppm"
# Exact, and within one level of 255 (ImageMagick rounds where we truncate).
diffcount() {
    exact=$("$COMPARE" -metric AE "$TMP/$1.ppm" "$TMP/im_$1.ppm" null: 2>&1 || true)
    near=$("$COMPARE" -metric AE -fuzz 0.5% "$TMP/$1.ppm" "$TMP/im_$1.ppm" null: 2>&1 || true)
    echo "$exact (off by more than one level: $near)"
}

base=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" null:)
imLevels=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -level 9.411765%,90.588235% null:)
imBright=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -evaluate add 15.686275% null:)
imHsb=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -modulate 102,108,106 null:)
imGamma=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -gamma 2.0 null:)
imPost=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -posterize 4 null:)
imBin=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray -threshold 50% null:)
imTwo=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray +level-colors blue,yellow null:)
imRad=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray "$TMP/radial.mpc" -compose multiply -composite null:)
imOrd=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -colorspace gray -ordered-dither o4x4 +level-colors blue,yellow null:)
imDif=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -dither FloydSteinberg -colors 2 null:)

echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||")"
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
