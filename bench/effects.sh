#!/bin/sh
# Effect speed against ImageMagick, in one run: the 3 x 3 blur and the
# 11 x 11 strong-blur kernel (ImageMagick -convolve with the same kernels)
# and the 3 x 3 median (-statistic Median 3x3), all on 4000 x 3000 images.
#
#   bench/effects.sh                 builds bench_effects in build-bench/
#   BENCH_BIN=path bench/effects.sh  uses an existing bench_effects
#   RUNS=n                           best of n ImageMagick runs (default 3;
#                                    the median runs once, it is slow)
#   IM_THREADS=n                     ImageMagick thread limit (default: all)
#
# ImageMagick is installed only when it is missing. Its times are taken on an
# MPC copy of the input (read by mapping the file) minus the time of a run
# that only reads it, so they count the filter alone.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-${BUILD_DIR:-$ROOT/build-bench}}
RUNS=${RUNS:-3}

# ImageMagick: prefer the real binaries over wrappers found first on PATH.
find_im() {
    for c in /usr/bin/convert /usr/bin/magick; do
        if [ -x "$c" ]; then echo "$c"; return 0; fi
    done
    command -v convert 2>/dev/null || command -v magick 2>/dev/null || true
}
IM=$(find_im)
if [ -z "$IM" ]; then
    echo "ImageMagick is missing: installing it" >&2
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y imagemagick >&2
    else
        sudo apt-get install -y imagemagick >&2
    fi
    IM=$(find_im)
fi
if [ -n "${IM_THREADS:-}" ]; then
    MAGICK_THREAD_LIMIT=$IM_THREADS
    export MAGICK_THREAD_LIMIT
fi

# The benchmark program.
if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_effects -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_effects
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

# Quillora: milliseconds per call, from the CSV report.
"$BENCH_BIN" --benchmark_filter='BM_(Blur3x3|StrongBlurKernel11x11|StrongBlurPassInPlace11x11|Median3x3)$' \
    --benchmark_format=csv --benchmark_min_time=1 2>/dev/null >"$TMP/ours.csv"
ours() {
    awk -F, -v n="\"$1\"" '$1 == n || $1 == substr(n, 2, length(n) - 2) {
        t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.1f", t }' "$TMP/ours.csv"
}

# ImageMagick: best wall time of n runs in milliseconds.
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

"$IM" -size 4000x3000 xc:gray +noise Random -depth 8 "$TMP/in.ppm"
"$IM" "$TMP/in.ppm" "$TMP/in.mpc"

# The blur kernels: 8 minus the rounded distance from the centre.
kernel() {
    awk -v n="$1" 'BEGIN { h = (n - 1) / 2; s = n "x" n ":";
        for (r = 0; r < n; r++) for (c = 0; c < n; c++) {
            d = sqrt((r - h) ^ 2 + (c - h) ^ 2); w = 8 - int(d + 0.5);
            s = s w ((r == n - 1 && c == n - 1) ? "" : ",") }
        print s }'
}
K3=$(kernel 3)
K11=$(kernel 11)

base=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" null:)
im3=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale='!' -convolve "$K3" null:)
im11=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -define convolve:scale='!' -convolve "$K11" null:)
imMed=$(best_of 1 "$IM" "$TMP/in.mpc" -statistic Median 3x3 null:)

q3=$(ours BM_Blur3x3)
q11=$(ours BM_StrongBlurKernel11x11)
q11o=$(ours BM_StrongBlurPassInPlace11x11)
qMed=$(ours BM_Median3x3)

echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||"), threads ${IM_THREADS:-all}"
echo "ImageMagick read-only baseline subtracted: $base ms"
printf '%-34s %12s %14s %10s\n' "filter" "Quillora ms" "ImageMagick ms" "IM/ours"
row() {
    awk -v a="$2" -v b="$3" -v base="$base" -v name="$1" 'BEGIN {
        im = b - base; if (im < 1) im = 1;
        printf "%-34s %12.1f %14.1f %9.1fx\n", name, a, im, im / a }'
}
row "blur 3x3 (Convolve)" "$q3" "$im3"
row "strong-blur kernel 11x11 (Convolve)" "$q11" "$im11"
row "strong-blur pass 11x11 (in place)" "$q11o" "$im11"
row "median 3x3 (RemoveNoise)" "$qMed" "$imMed"
