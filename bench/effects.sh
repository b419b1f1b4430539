#!/bin/sh
# Effect speed against libvips and ImageMagick doing the same work, in one
# run, on a 4000 x 3000 image (bench_effects):
#   blur 3x3 (Convolve)        vips conv --precision integer / IM -morphology Convolve,
#                              the same kernel, divided by its sum
#   convolution 11x11          the strong-blur kernel the same way
#   median 3x3 (RemoveNoise)   vips rank 3 3 4 / IM -statistic Median 3x3
#   strong-blur pass in place  ours alone: no peer reads its own new values
#   strong blur, strength 1    ours alone: the command's operations (two
#                              passes in place and the layer copies)
#
#   bench/effects.sh [build folder]   builds bench_effects (Release, default build-bench/)
#   BENCH_BIN=path                    uses an existing bench_effects
#   RUNS=n                            best of n runs on every side (default 3;
#                                     ImageMagick's median runs once, it is slow)
#   CORE=n                            the core of the one-core columns (default 0)
#
# Each peer's output is compared with ours inside a 12-pixel margin (each
# program treats the edges its own way) and the PSNR is printed beside the
# times (inf: identical; about 51 dB: at most one level apart everywhere, the
# peers round where we truncate). Kernels are given row by row; ImageMagick's
# -morphology Convolve turns the kernel by 180 degrees, which leaves these
# symmetric kernels as they are. The peers' times are wall times of whole
# commands minus the best time of a command that only reads and writes the
# same image (printed). "all threads": every side uses all its threads;
# "one core": every side is pinned to core CORE (the peers with one thread).
# Ratios are our time over the peer's: below 1 means ours is faster.
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}

bench_libvips
bench_imagemagick
bench_build bench_effects
bench_tmp memory

# Ours: the best wall time of RUNS repetitions, in milliseconds.
FILTER='BM_(Blur3x3|StrongBlurKernel11x11|StrongBlurPassInPlace11x11|StrongBlurOpening|Median3x3)/'
ours_csv() {
    "$@" --benchmark_filter="$FILTER" --benchmark_repetitions="$RUNS" --benchmark_min_time=0.5 \
        --benchmark_format=csv 2>/dev/null
}
ours_csv "$BENCH_BIN" >"$TMP/ours_all.csv"
ours_csv taskset -c "$CORE" "$BENCH_BIN" >"$TMP/ours_one.csv"

"$BENCH_BIN" --dump="$TMP" 2>/dev/null
bench_inputs in

# The blur kernels: 8 minus the rounded distance from the centre.
kernel_rows() {
    awk -v n="$1" 'BEGIN { h = (n - 1) / 2
        for (r = 0; r < n; r++) { line = ""
            for (c = 0; c < n; c++) { d = sqrt((r - h) ^ 2 + (c - h) ^ 2); line = line (c ? " " : "") 8 - int(d + 0.5) }
            print line } }'
}
kernel_sum() { kernel_rows "$1" | tr ' ' '\n' | awk '{ s += $1 } END { print s }'; }
im_kernel() { kernel_rows "$1" | tr ' \n' ',,' | sed "s/,\$//; s/^/$1x$1:/"; }
vips_mat() { { echo "$1 $1 $(kernel_sum "$1") 0"; kernel_rows "$1"; } >"$TMP/k$1.mat"; }
vips_mat 3
vips_mat 11
K3=$(im_kernel 3)
K11=$(im_kernel 11)

# The peers' outputs, for the comparison.
"$IM" "$TMP/in.mpc" -define convolve:scale='!' -morphology Convolve "$K3" "$TMP/im_blur3.ppm"
"$IM" "$TMP/in.mpc" -define convolve:scale='!' -morphology Convolve "$K11" "$TMP/im_conv11.ppm"
"$IM" "$TMP/in.mpc" -statistic Median 3x3 "$TMP/im_median.ppm"
"$VIPS" conv "$TMP/in.v" "$TMP/o.v" "$TMP/k3.mat" --precision integer && "$VIPS" copy "$TMP/o.v" "$TMP/vips_blur3.ppm"
"$VIPS" conv "$TMP/in.v" "$TMP/o.v" "$TMP/k11.mat" --precision integer && "$VIPS" copy "$TMP/o.v" "$TMP/vips_conv11.ppm"
"$VIPS" rank "$TMP/in.v" "$TMP/o.v" 3 3 4 && "$VIPS" copy "$TMP/o.v" "$TMP/vips_median.ppm"

# Read-and-write baselines.
vb_all=$(bench_all "$RUNS" "$VIPS" copy "$TMP/in.v" "$TMP/o.v")
vb_one=$(bench_one "$RUNS" "$VIPS" copy "$TMP/in.v" "$TMP/o.v")
ib_all=$(bench_all "$RUNS" "$IM" "$TMP/in.mpc" null:)
ib_one=$(bench_one "$RUNS" "$IM" "$TMP/in.mpc" null:)

echo "4000 x 3000; libvips $VIPS_VERSION, ImageMagick $IM_VERSION; $(nproc) cores, one-core columns on core $CORE"
echo "baselines subtracted (read and write only, ms): libvips $vb_all (one core $vb_one), ImageMagick $ib_all (one core $ib_one)"
FORMAT='%-24s %-12s %9.1f %9.0f %8.2f %9.1f %9.0f %8.2f %8s'
printf '%-24s %-12s %9s %9s %8s %9s %9s %8s %8s\n' "operation" "peer" "ours ms" "peer ms" "ours/p" "ours 1c" "peer 1c" "ours/p" "PSNR dB"

# name, our benchmark, output name, peer, runs, peer command...
row() {
    name=$1 bm=$2 out=$3 peer=$4 n=$5
    shift 5
    case $peer in vips) ba=$vb_all bo=$vb_one label=libvips ;; *) ba=$ib_all bo=$ib_one label=ImageMagick ;; esac
    bench_pair "$FORMAT" "$name" "$label" "$bm" "$(bench_net "$(bench_all "$n" "$@")" "$ba")" \
        "$(bench_net "$(bench_one "$n" "$@")" "$bo")" "$(bench_psnr "$TMP/${peer}_$out.ppm" "$TMP/ours_$out.ppm" 12)"
}

row "blur 3x3"            BM_Blur3x3               blur3  vips "$RUNS" "$VIPS" conv "$TMP/in.v" "$TMP/o.v" "$TMP/k3.mat" --precision integer
row "blur 3x3"            BM_Blur3x3               blur3  im   "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale='!' -morphology Convolve "$K3" null:
row "convolution 11x11"   BM_StrongBlurKernel11x11 conv11 vips "$RUNS" "$VIPS" conv "$TMP/in.v" "$TMP/o.v" "$TMP/k11.mat" --precision integer
row "convolution 11x11"   BM_StrongBlurKernel11x11 conv11 im   "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale='!' -morphology Convolve "$K11" null:
row "median 3x3"          BM_Median3x3             median vips "$RUNS" "$VIPS" rank "$TMP/in.v" "$TMP/o.v" 3 3 4
row "median 3x3"          BM_Median3x3             median im   1       "$IM" "$TMP/in.mpc" -statistic Median 3x3 null:
# Ours alone, no peer.
alone() {
    awk -v name="$1" -v what="$2" -v a="$(bench_ms "$TMP/ours_all.csv" "$3")" -v o="$(bench_ms "$TMP/ours_one.csv" "$3")" \
        'BEGIN { printf "%-24s %-12s %9.1f %9s %8s %9.1f %9s %8s %8s\n", name, what, a, "-", "-", o, "-", "-", "-" }'
}
alone "strong-blur pass 11x11" "(in place)" BM_StrongBlurPassInPlace11x11
alone "strong blur, strength 1" "(command)" BM_StrongBlurOpening
