#!/bin/sh
# The convolution commands' operations against ImageMagick and libvips with
# the same kernels, on one 4000 x 3000 image, in one run; and the dialog
# paints against a 16 ms frame budget.
#
#   bench/convolution.sh [build folder]   builds bench_preview (Release)
#   BENCH_BIN=path                        uses an existing bench_preview
#   RUNS=n                                best of n peer runs (default 3)
#   PEER_THREADS=n                        peer threads (default 1: ours run on one)
#
# Each peer result is compared with ours inside a 12-pixel margin (the edges
# are treated differently by each program): the share of pixels that differ
# by more than one step is printed, so a ratio is only read where the peer
# did the same filter. Peers round where we truncate, hence the one step.
# The in-place passes (strong blur, flowing) have no in-place form in the
# peers: ImageMagick iterates with -morphology Convolve:6 and libvips is timed
# as six single passes; their outputs differ from ours by design.
# libvips' integer path is not exact: it rounds its own way (up to two steps
# off) and, with negative cells (the ring of the edge filter), gives other
# values than its float path; such rows show a large diff share.
# Peer times are wall times minus a run that only reads and writes the image.
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}
PEER_THREADS=${PEER_THREADS:-1}

bench_libvips
bench_imagemagick
MAGICK_THREAD_LIMIT=$PEER_THREADS
VIPS_CONCURRENCY=$PEER_THREADS
export MAGICK_THREAD_LIMIT VIPS_CONCURRENCY
bench_build bench_preview
bench_tmp memory

"$BENCH_BIN" --dump="$TMP" 2>/dev/null
"$BENCH_BIN" --benchmark_format=csv --benchmark_min_time=1 2>/dev/null >"$TMP/ours.csv"
bench_inputs in

# Kernels as rows of numbers (row 0 first): name size.
kernel_rows() {
    awk -v k="$1" -v n="$2" 'BEGIN { h = (n - 1) / 2
        for (r = 0; r < n; r++) { line = ""
            for (c = 0; c < n; c++) {
                d = sqrt((r - h) ^ 2 + (c - h) ^ 2); v = 0
                if (k == "blur") v = 8 - int(d + 0.5)
                else if (k == "sharpen1") v = (r == h && c == h) ? 13 : -1
                else if (k == "unsharp") v = (r == h && c == h) ? 2 * 472 - 8 : -(8 - int(d + 0.5))
                else if (k == "flowing3") v = (r == c) ? 8 - (r > h ? r - h : h - r) : 0
                else if (k == "custom") { dr = r > h ? r - h : h - r; dc = c > h ? c - h : h - c; v = 1 + (dr + 2 * dc) % 7 }
                else if (k == "motion0") v = (r == h && (c == 0 || c == n - 1)) ? 1 : 0
                else if (k == "disk") { dc = c > h ? c - h : h - c; hw = (r < 4 ? r + 1 : (r > 4 ? 9 - r : 4)); if (r == 3 || r == 5) hw = 4; v = dc <= hw ? 1 : 0 }
                else if (k == "ring") v = (r == h && c == h) ? 24 : ((r == 0 || r == n - 1 || c == 0 || c == n - 1) ? -1 : 0)
                else if (k == "x") v = (r == c || r + c == n - 1) ? 1 : 0
                line = line (c ? " " : "") v }
            print line } }'
}
# ImageMagick's kernel text and libvips' matrix file.
im_kernel() { kernel_rows "$1" "$2" | tr ' \n' ',,' | sed "s/,\$//; s/^/$2x$2:/"; }
vips_mat() { { echo "$2 $2 $3 0"; kernel_rows "$1" "$2"; } >"$TMP/$1.mat"; }

base_im=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" "$TMP/base.ppm")
base_vips=$(bench_best "$RUNS" "$VIPS" copy "$TMP/in.v" "$TMP/base.v")

echo "4000 x 3000; ImageMagick $IM_VERSION, libvips $VIPS_VERSION; peers on $PEER_THREADS thread(s), ours on one"
echo "read/write baselines subtracted: ImageMagick $base_im ms, libvips $base_vips ms"
printf '%-13s %9s %9s %7s %9s %9s %7s %9s\n' "operation" "ours ms" "IM ms" "IM/ours" "IM diff" "vips ms" "vips/o" "vips diff"

# name, ours, kernel, size, divisor, iterations
row() {
    name=$1 op=$2 k=$3 n=$4 div=$5 it=$6
    q=$(bench_ms "$TMP/ours.csv" "BM_Cmd_$op")
    kt=$(im_kernel "$k" "$n")
    scale=$(awk -v d="$div" 'BEGIN { printf "%.12g", 1 / d }')
    if [ "$it" -gt 1 ]; then
        imcmd="-morphology Convolve:$it"
    else
        imcmd="-morphology Convolve"
    fi
    # shellcheck disable=SC2086
    im=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale="$scale" $imcmd "$kt" "$TMP/im_$op.ppm")
    vips_mat "$k" "$n" "$div"
    v1=$(bench_best "$RUNS" "$VIPS" conv "$TMP/in.v" "$TMP/vips_$op.v" "$TMP/$k.mat" --precision integer)
    "$VIPS" copy "$TMP/vips_$op.v" "$TMP/vips_$op.ppm"
    awk -v name="$name" -v q="$q" -v im="$im" -v bi="$base_im" -v v="$v1" -v bv="$base_vips" -v it="$it" \
        -v di="$(bench_share "$TMP/im_$op.ppm" "$TMP/ours_$op.ppm" 12)" \
        -v dv="$(bench_share "$TMP/vips_$op.ppm" "$TMP/ours_$op.ppm" 12)" 'BEGIN {
        a = im - bi; if (a < 1) a = 1; b = (v - bv) * it; if (b < 1) b = 1
        printf "%-13s %9.1f %9.0f %6.1fx %9s %9.0f %6.1fx %9s\n", name, q, a, a / q, di, b, b / q, dv }'
}

row "blur 5"      blur5       blur     11 472 1
row "sharpen 1"   sharpen1    sharpen1 3  5   1
row "strong 5"    strongblur5 blur     11 472 6
row "unsharp 5"   unsharp5    unsharp  11 472 1
row "flowing 5"   flowing5    flowing3 11 58  6
row "custom"      custom121   custom   11 400 1
row "motion"      motion0     motion0  11 2   1
row "disk"        disk        disk     9  57  1
row "edge"        edge        ring     7  1   1
row "mesh"        mesh        x        11 21  1

echo
echo "dialog paints (median of the repetitions, 16 ms frame budget):"
"$BENCH_BIN" --benchmark_filter='BM_Paint' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | awk -F, '/_median/ { name = $1; gsub(/"/, "", name); sub(/_median/, "", name);
        t = $3; printf "  %-26s %6.2f ms\n", name, t }'
