#!/bin/sh
# Resampling speed beside ImageMagick, in one run on the same machine:
#   ResizeBilinear 4000 x 3000 -> 4000 x 2666 and ShrinkAverage
#   4000 x 4000 -> 708 x 708 (bench_resample) against
#   convert <in> -resize WxH! null: on the same sizes.
# ImageMagick's time is its resize alone: the time of the same command
# without -resize (reading the in-memory cache file) is taken off. It runs
# with all its threads and once more with one thread.
#
# Usage: bench/resample.sh [build folder]   (default: build-bench)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-"$ROOT/build-bench"}
RUNS=${RUNS:-5}

# ImageMagick: installed only when it is missing.
find_im() {
    if [ -x /usr/bin/convert ]; then
        IM=/usr/bin/convert
    elif command -v magick >/dev/null 2>&1; then
        IM="magick"
    else
        IM=""
    fi
}
find_im
if [ -z "$IM" ]; then
    echo "ImageMagick not found: installing it"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq && apt-get install -y -qq imagemagick
    else
        sudo apt-get update -qq && sudo apt-get install -y -qq imagemagick
    fi
    find_im
    [ -n "$IM" ] || { echo "ImageMagick could not be installed" >&2; exit 1; }
fi

# Our benchmark program.
BENCH="$BUILD/bin/bench_resample"
if [ ! -x "$BENCH" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j3 --target bench_resample
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
LIMITS="-limit memory 4GiB -limit map 8GiB"

# Photo-like inputs: a gradient with noise, kept as ImageMagick's memory cache.
# shellcheck disable=SC2086
"$IM" $LIMITS -size 4000x3000 gradient:'#204080-#e0c0a0' -attenuate 0.3 +noise Uniform "$WORK/photo.mpc"
# shellcheck disable=SC2086
"$IM" $LIMITS -size 4000x4000 gradient:'#a04020-#20c0e0' -attenuate 0.3 +noise Uniform "$WORK/square.mpc"

now_ms() { date +%s%N | awk '{ printf "%.3f", $1 / 1000000 }'; }

# The fastest of RUNS runs of a command, in milliseconds.
best_ms() {
    best=""
    i=0
    while [ "$i" -lt "$RUNS" ]; do
        t0=$(now_ms)
        "$@" >/dev/null 2>&1
        t1=$(now_ms)
        best=$(awk -v a="$t0" -v b="$t1" -v m="$best" 'BEGIN { d = b - a; if (m == "" || d < m) m = d; printf "%.3f", m }')
        i=$((i + 1))
    done
    echo "$best"
}

# ImageMagick's resize time: the command minus the same command without it.
im_resize_ms() {
    input=$1
    size=$2
    threads=$3
    # shellcheck disable=SC2086
    full=$(best_ms "$IM" $LIMITS -limit thread "$threads" "$input" -resize "$size!" null:)
    # shellcheck disable=SC2086
    read=$(best_ms "$IM" $LIMITS -limit thread "$threads" "$input" null:)
    awk -v f="$full" -v r="$read" 'BEGIN { d = f - r; if (d < 0) d = 0; printf "%.1f", d }'
}

NPROC=$(nproc)
echo "Running bench_resample ..."
"$BENCH" --benchmark_format=csv --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true \
    >"$WORK/ours.csv" 2>/dev/null
ours() {
    # real_time of the median line, in milliseconds
    awk -F, -v n="$1" 'index($1, n) && index($1, "_median") { gsub(/"/, "", $3); printf "%.1f", $3 }' "$WORK/ours.csv"
}
OURS_BIL=$(ours BM_ResizeBilinear_4000x3000_to_4000x2666)
OURS_SHR=$(ours BM_ShrinkAverage_4000x4000_to_708x708)

echo "Running ImageMagick ($("$IM" -version | head -1 | cut -d' ' -f2-3)) ..."
IM_BIL_N=$(im_resize_ms "$WORK/photo.mpc" 4000x2666 "$NPROC")
IM_BIL_1=$(im_resize_ms "$WORK/photo.mpc" 4000x2666 1)
IM_SHR_N=$(im_resize_ms "$WORK/square.mpc" 708x708 "$NPROC")
IM_SHR_1=$(im_resize_ms "$WORK/square.mpc" 708x708 1)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo
printf '%-42s %10s %14s %14s %10s %10s\n' "operation" "ours ms" "IM ${NPROC} thr ms" "IM 1 thr ms" "ratio N" "ratio 1"
printf '%-42s %10s %14s %14s %10s %10s\n' "ResizeBilinear 4000x3000 -> 4000x2666" "$OURS_BIL" "$IM_BIL_N" "$IM_BIL_1" \
    "$(ratio "$IM_BIL_N" "$OURS_BIL")" "$(ratio "$IM_BIL_1" "$OURS_BIL")"
printf '%-42s %10s %14s %14s %10s %10s\n' "ShrinkAverage 4000x4000 -> 708x708" "$OURS_SHR" "$IM_SHR_N" "$IM_SHR_1" \
    "$(ratio "$IM_SHR_N" "$OURS_SHR")" "$(ratio "$IM_SHR_1" "$OURS_SHR")"
echo "(ratio = ImageMagick time / our time; above 1 means ours is faster)"
