#!/bin/sh
# The drawing styles on one 4000 x 3000 image, in one run: the ten bodies at
# their opening settings, the contour step against ImageMagick doing the same
# work, ImageMagick's sketch, charcoal and edge filters as look-alikes, the
# draw-contour and molten-metal bodies against ImageMagick doing the same
# work, and the paints of the drawing-style, contour and liquid dialogs
# against a 16 ms frame budget.
#
#   bench/drawstyle.sh [build folder]   builds bench_drawstyle (Release)
#   BENCH_BIN=path                      uses an existing bench_drawstyle
#   RUNS=n                              best of n peer runs (default 3)
#   PEER_THREADS=n                      peer threads (default: as many as our
#                                       row threads, read from the program)
#
# Like for like: -morphology Convolve with the opening 7 x 7 contour kernel
# (左上, sensitivity 3, strength 2; written by the program itself), no scaling
# (divisor 1), then -negate, against our contour step alone. The outputs are
# compared inside a 12-pixel margin (edges are treated differently): share of
# pixels differing by more than one step, and PSNR.
# The draw contour (輪郭を描く) at its opening settings: the same kernel without
# -negate. The molten metal (溶けた金属) at やわらかさ 1 and 5, 光沢 10: the 11 x 11
# soften kernel (divisor 472, its sum: convolve:scale '!') applied 1 or 5
# times with -morphology Convolve (-convolve of ImageMagick 6 scales its
# kernel to sum 1 by itself and with '!' a second time, giving black), for the grey one the grey 0.30 R + 0.59 G + 0.11 B (-color-matrix),
# then -clut with our 256-entry tone curve (integer interpolation). Each pass
# and the grey end with -depth 8, which truncates to 8 bits as ours does (no
# 16-bit fractions carried into the next step). Ours runs the soften passes in
# place (each result is read by the later pixels, as the effect is defined);
# ImageMagick cannot, and the curve at 光沢 10 moves 7 levels per input level,
# so on this sawtooth pattern the whole outputs differ almost everywhere: the
# peer does the same work, not the same picture (compared inside a 40-pixel
# margin). The stage table checks each stage on its own: the soften passes
# (ours in place against ImageMagick's), and ImageMagick's grey and curve run
# on our own softened picture against our output (the colour curve must be
# equal; the grey differs where 0.59 G + 0.30 R + 0.11 B in double lands just
# below an integer that ImageMagick rounds up).
# Look-alikes do other work than ours (ratio against the body they resemble:
# sketch ~ 鉛筆, charcoal ~ 木炭画, edge ~ トレース); read them as such.
# Peer times are wall times minus a run that only reads and writes the image.
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}

bench_imagemagick
bench_build bench_drawstyle
bench_tmp memory

"$BENCH_BIN" --dump="$TMP" 2>/dev/null
PEER_THREADS=${PEER_THREADS:-$(cat "$TMP/threads.txt")}
MAGICK_THREAD_LIMIT=$PEER_THREADS
export MAGICK_THREAD_LIMIT
"$BENCH_BIN" --benchmark_format=csv 2>/dev/null >"$TMP/ours.csv"

bench_inputs in
base=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" "$TMP/base.ppm")
# The program writes the kernel as it is laid over the image (top row first);
# ImageMagick's Convolve turns its kernel by 180 degrees before laying it, so
# it gets the cells in reverse order (the same as -morphology Correlate with
# the kernel as written).
KERNEL=$(awk -F: '{ n = split($2, c, ","); s = c[n]; for (i = n - 1; i >= 1; i--) s = s "," c[i]; print $1 ":" s }' "$TMP/contour.kernel")

echo "4000 x 3000; ImageMagick $IM_VERSION on $PEER_THREADS thread(s), ours on $(cat "$TMP/threads.txt") row thread(s)"
echo "read/write baseline subtracted from ImageMagick: $base ms"
echo
echo "bodies at the opening settings:"
i=0
for name in カラーインク 水墨画 黒インク トレース 色鉛筆 鉛筆 ペン パステル画 木炭画 コンテ画; do
    printf '  %d %-12s %9s ms\n' "$i" "$name" "$(bench_ours "BM_DrawingStyleBody/$i/iterations:2")"
    i=$((i + 1))
done

# compare_near <ours> <theirs> <margin>: "share-of-pixels-off-by-more-than-one PSNR"
compare_near() { echo "$(bench_share "$2" "$1" "$3") $(bench_psnr "$2" "$1" "$3")"; }
# row <label> <ours ms> <peer wall ms> <diff> <psnr>
row() {
    awk -v l="$1" -v q="$2" -v a="$(bench_net "$3" "$base")" -v d="$4" -v p="$5" 'BEGIN {
        printf "%-34s %9.1f %9.0f %7.1fx %9s %9s\n", l, q, a, a / q, d, p }'
}

echo
echo "ImageMagick kernel (Convolve order): $KERNEL"
printf '%-34s %9s %9s %8s %9s %9s\n' "operation" "ours ms" "IM ms" "IM/ours" "diff>1" "PSNR dB"
im=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale=1 -morphology Convolve "$KERNEL" -negate "$TMP/im_contour.ppm")
set -- $(compare_near "$TMP/ours_contour.ppm" "$TMP/im_contour.ppm" 12)
row "contour 7x7 + negate (like for like)" "$(bench_ours BM_Contour)" "$im" "$1" "$2"

# Look-alikes: other work than ours, no comparison.
look() {
    label=$1 body=$2
    shift 2
    row "$label" "$(bench_ours "BM_DrawingStyleBody/$body/iterations:2")" "$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" "$@" "$TMP/look.ppm")" - -
}
look "-sketch 0x10+120 ~ 鉛筆 (look-alike)" 5 -sketch 0x10+120
look "-charcoal 2 ~ 木炭画 (look-alike)" 8 -charcoal 2
look "-edge 1 ~ トレース (look-alike)" 3 -edge 1

echo
echo "draw contour and molten metal bodies (like for like):"
printf '%-34s %9s %9s %8s %9s %9s\n' "operation" "ours ms" "IM ms" "IM/ours" "diff>1" "PSNR dB"
im=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale=1 -morphology Convolve "$KERNEL" "$TMP/im_draw.ppm")
set -- $(compare_near "$TMP/ours_draw_contour.ppm" "$TMP/im_draw.ppm" 12)
row "輪郭を描く 7x7 (-morphology Convolve)" "$(bench_ours BM_DrawContourBody/iterations:3)" "$im" "$1" "$2"
SOFTEN=$(cat "$TMP/soften.kernel")
"$IM" "$TMP/clut.ppm" "$TMP/clut.mpc"
GREY='3x3: 0.30 0.59 0.11  0.30 0.59 0.11  0.30 0.59 0.11'
STAGES=""
for mode in 0 1; do
    for passes in 1 5; do
        set -- -define "convolve:scale=!"
        i=0
        while [ "$i" -lt "$passes" ]; do set -- "$@" -morphology Convolve "$SOFTEN" -depth 8; i=$((i + 1)); done
        if [ "$mode" -eq 0 ]; then
            tag=g; name="溶けた金属（グレー）"; tone="-color-matrix|$GREY|-depth|8|"
        else
            tag=c; name="溶けた金属（カラー）"; tone=""
        fi
        tone="$tone$TMP/clut.mpc|-interpolate|integer|-clut"
        # The word list of the tone step, split at "|".
        old_ifs=$IFS; IFS='|'; set -- "$@" $tone; IFS=$old_ifs
        im=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" "$@" "$TMP/im_metal.ppm")
        set -- $(compare_near "$TMP/ours_metal_$tag$passes.ppm" "$TMP/im_metal.ppm" 40)
        row "$name やわらかさ $passes" "$(bench_ours "BM_MoltenMetal/$mode/$passes/iterations:2")" "$im" "$1" "$2"
        # Stages: soften alone (once per pass count), tone step on our softened picture.
        if [ "$mode" -eq 0 ]; then
            set -- -define "convolve:scale=!"
            i=0
            while [ "$i" -lt "$passes" ]; do set -- "$@" -morphology Convolve "$SOFTEN" -depth 8; i=$((i + 1)); done
            "$IM" "$TMP/in.mpc" "$@" "$TMP/im_soften.ppm"
            set -- $(compare_near "$TMP/ours_soften$passes.ppm" "$TMP/im_soften.ppm" 40)
            STAGES="$STAGES$(printf '  %-40s %9s %9s' "soften x $passes (ours in place)" "$1" "$2")
"
        fi
        old_ifs=$IFS; IFS='|'; set -- $tone; IFS=$old_ifs
        "$IM" "$TMP/ours_soften$passes.ppm" "$@" "$TMP/im_tone.ppm"
        set -- $(compare_near "$TMP/ours_metal_$tag$passes.ppm" "$TMP/im_tone.ppm" 40)
        STAGES="$STAGES$(printf '  %-40s %9s %9s' "$name grey/curve on our soften x $passes" "$1" "$2")
"
    done
done
echo
echo "molten metal by stage (agreement with ImageMagick):"
printf '  %-40s %9s %9s\n' "stage" "diff>1" "PSNR dB"
printf '%s' "$STAGES"

echo
echo "dialog paints over the full preview region (mean per paint, 16 ms frame budget):"
awk -F, '{ name = $1; gsub(/"/, "", name) } name ~ /^BM_Paint/ {
    t = $3; u = $5; gsub(/"/, "", u);
    if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
    label = $8; gsub(/"/, "", label)
    printf "  %-22s %-12s %7.2f ms %s\n", name, label, t, (t <= 16 ? "within" : "OVER") }' "$TMP/ours.csv"
