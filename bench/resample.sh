#!/bin/sh
# Resampling speed against libvips and ImageMagick doing the same work, in
# one run (bench_resample):
#   bilinear 4000 x 3000 -> 4000 x 2666 (ResizeBilinear, the frame photo's
#   stretch) against
#     libvips affine --interpolate bilinear and ImageMagick -distort
#     AffineProjection with -interpolate bilinear, both sampling the same
#     positions as ours (new x maps to x * (W - 1) / W2, rows likewise, our
#     rows counted from the bottom);
#     libvips resize --kernel linear and ImageMagick -filter Triangle -resize,
#     their own linear resizers (other positions, and libvips leaves an
#     unchanged width alone while we interpolate it too).
#   block average 4000 x 4000 -> 708 x 708 (ShrinkAverage) against libvips
#   shrink and ImageMagick -filter Box -resize (box means of their own blocks).
#
#   bench/resample.sh [build folder]   builds bench_resample (Release, default build-bench/)
#   BENCH_BIN=path                     uses an existing bench_resample
#   RUNS=n                             best of n runs on every side (default 5)
#   CORE=n                             the core of the one-core columns (default 0)
#
# Each peer's output is compared with ours inside a 12-pixel margin and the
# PSNR is printed beside the times (about 51 dB: at most one level apart, the
# peers round where we truncate; the test pictures are noisy, so other
# sampling positions show as a low PSNR). The peers' times are wall times of
# whole commands minus the best time of a command that only reads and writes
# the same image (printed). "all threads": every side uses all its threads;
# "one core": every side is pinned to core CORE (the peers with one thread).
# Ratios are our time over the peer's: below 1 means ours is faster.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-${BUILD_DIR:-$ROOT/build-bench}}
RUNS=${RUNS:-5}
CORE=${CORE:-0}

need() {
    if ! [ -x "/usr/bin/$1" ]; then
        echo "$2 is missing: installing it" >&2
        if [ "$(id -u)" -eq 0 ]; then apt-get install -y "$2" >&2; else sudo apt-get install -y "$2" >&2; fi
    fi
}
need vips libvips-tools
need convert imagemagick
IM=/usr/bin/convert
CMP=/usr/bin/compare
VIPS=/usr/bin/vips

if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_resample -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_resample
fi

if [ -d /dev/shm ]; then TMP=$(mktemp -d -p /dev/shm); else TMP=$(mktemp -d); fi
trap 'rm -rf "$TMP"' EXIT INT TERM

# Ours: the best wall time of RUNS repetitions, in milliseconds.
ours_csv() {
    "$@" --benchmark_repetitions="$RUNS" --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null
}
ours_csv "$BENCH_BIN" >"$TMP/ours_all.csv"
ours_csv taskset -c "$CORE" "$BENCH_BIN" >"$TMP/ours_one.csv"
ours() {
    awk -F, -v n="$1" '{ name = $1; gsub(/"/, "", name) } name == n "/real_time" {
        t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        if (best == "" || t < best) best = t } END { printf "%.1f", best }' "$2"
}

now_ns() { date +%s%N; }
best_of() {
    n=$1; shift
    best=""
    i=0
    while [ "$i" -lt "$n" ]; do
        s=$(now_ns); "$@" >/dev/null 2>&1; e=$(now_ns)
        t=$(((e - s) / 1000000))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
        i=$((i + 1))
    done
    echo "$best"
}
# PRE goes before every peer command: nothing on all threads, a pin to one
# core with one thread otherwise.
ONE="env VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 taskset -c $CORE"
PRE=
all() { PRE=; best_of "$@"; }
one() { PRE=$ONE; best_of "$@"; }

"$BENCH_BIN" --dump="$TMP" 2>/dev/null
for f in photo square; do
    "$IM" "$TMP/$f.ppm" "$TMP/$f.mpc"
    "$VIPS" copy "$TMP/$f.ppm" "$TMP/$f.v"
done

# Our positions as an affine map of top-down pixel indices: x' = a x,
# y' = d y + ty (libvips); ImageMagick's distortions work on pixel centres.
W=4000 H=3000 W2=4000 H2=2666
# shellcheck disable=SC2046
set -- $(awk -v W=$W -v H=$H -v W2=$W2 -v H2=$H2 'BEGIN {
    a = W2 / (W - 1); d = H2 / (H - 1); ty = -d * ((H - 1) - (H2 - 1) / d)
    printf "%.15g %.15g %.15g %.15g %.15g", a, d, ty, 0.5 - 0.5 * a, ty + 0.5 - 0.5 * d }')
A=$1 D=$2 TY=$3 ITX=$4 ITY=$5
VSCALE=$(awk -v H=$H -v H2=$H2 'BEGIN { printf "%.15g", H2 / H }')
SHRINK=$(awk 'BEGIN { printf "%.15g", 4000 / 708 }')

# The peers' commands, with the output file as their argument.
# shellcheck disable=SC2086
vips_copy() { $PRE "$VIPS" copy "$TMP/$1.v" "$2"; }
# shellcheck disable=SC2086
im_read() { $PRE "$IM" "$TMP/$1.mpc" "$2"; }
# shellcheck disable=SC2086
vips_affine() { $PRE "$VIPS" affine "$TMP/photo.v" "$1" "$A 0 0 $D" --interpolate bilinear --oarea "0 0 $W2 $H2" --ody "$TY"; }
# shellcheck disable=SC2086
vips_resize() { $PRE "$VIPS" resize "$TMP/photo.v" "$1" 1 --vscale "$VSCALE" --kernel linear; }
# shellcheck disable=SC2086
vips_shrink() { $PRE "$VIPS" shrink "$TMP/square.v" "$1" "$SHRINK" "$SHRINK"; }
# shellcheck disable=SC2086
im_affine() {
    $PRE "$IM" "$TMP/photo.mpc" -filter point -interpolate bilinear -define distort:viewport="${W2}x${H2}+0+0" \
        -distort AffineProjection "$A,0,0,$D,$ITX,$ITY" "$1"
}
# shellcheck disable=SC2086
im_triangle() { $PRE "$IM" "$TMP/photo.mpc" -filter Triangle -resize "${W2}x${H2}!" "$1"; }
# shellcheck disable=SC2086
im_box() { $PRE "$IM" "$TMP/square.mpc" -filter Box -resize "708x708!" "$1"; }

# The peers' outputs, for the comparison.
for f in vips_affine vips_resize vips_shrink; do
    $f "$TMP/o.v" && "$VIPS" copy "$TMP/o.v" "$TMP/$f.ppm"
done
for f in im_affine im_triangle im_box; do
    $f "$TMP/$f.ppm"
done
psnr() {
    "$IM" "$TMP/$1.ppm" -shave 12x12 "$TMP/a.ppm"
    "$IM" "$TMP/$2.ppm" -shave 12x12 "$TMP/b.ppm"
    "$CMP" -metric PSNR "$TMP/a.ppm" "$TMP/b.ppm" null: 2>&1 | awk '{ print $1 }'
}

# Read-and-write baselines of each input.
vb_photo_all=$(all "$RUNS" vips_copy photo "$TMP/o.v")
vb_photo_one=$(one "$RUNS" vips_copy photo "$TMP/o.v")
vb_square_all=$(all "$RUNS" vips_copy square "$TMP/o.v")
vb_square_one=$(one "$RUNS" vips_copy square "$TMP/o.v")
ib_photo_all=$(all "$RUNS" im_read photo null:)
ib_photo_one=$(one "$RUNS" im_read photo null:)
ib_square_all=$(all "$RUNS" im_read square null:)
ib_square_one=$(one "$RUNS" im_read square null:)

echo "libvips $("$VIPS" --version | sed 's/vips-//'), ImageMagick $("$IM" -version | head -1 | awk '{ print $3 }'); $(nproc) cores, one-core columns on core $CORE"
echo "baselines subtracted (read and write only, ms), 4000 x 3000 / 4000 x 4000 input: libvips $vb_photo_all / $vb_square_all (one core $vb_photo_one / $vb_square_one), ImageMagick $ib_photo_all / $ib_square_all (one core $ib_photo_one / $ib_square_one)"
printf '%-30s %-28s %8s %8s %7s %8s %8s %7s %8s\n' "operation" "peer" "ours ms" "peer ms" "ours/p" "ours 1c" "peer 1c" "ours/p" "PSNR dB"

# name, our benchmark, our output, input (photo|square), peer function,
# label. The peers write to memory (libvips) or nowhere (ImageMagick) while
# timed.
row() {
    name=$1 bm=$2 out=$3 in=$4 f=$5 label=$6
    ba='' bo=''
    case $f in
    vips_*) eval "ba=\$vb_${in}_all bo=\$vb_${in}_one"; dst=$TMP/o.v ;;
    *) eval "ba=\$ib_${in}_all bo=\$ib_${in}_one"; dst=null: ;;
    esac
    pa=$(all "$RUNS" "$f" "$dst")
    po=$(one "$RUNS" "$f" "$dst")
    awk -v name="$name" -v peer="$label" -v qa="$(ours "$bm" "$TMP/ours_all.csv")" -v qo="$(ours "$bm" "$TMP/ours_one.csv")" \
        -v pa="$pa" -v po="$po" -v ba="$ba" -v bo="$bo" -v p="$(psnr "$f" "ours_$out")" 'BEGIN {
        a = pa - ba; if (a < 1) a = 1; o = po - bo; if (o < 1) o = 1
        printf "%-30s %-28s %8.1f %8.0f %7.2f %8.1f %8.0f %7.2f %8s\n", name, peer, qa, a, qa / a, qo, o, qo / o, p }'
}

BIL="bilinear 4000x3000->4000x2666"
SHR="average 4000x4000->708x708"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo vips_affine "libvips affine bilinear"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo vips_resize "libvips resize linear"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo im_affine "IM distort bilinear"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo im_triangle "IM -filter Triangle -resize"
row "$SHR" BM_ShrinkAverage_4000x4000_to_708x708 shrink square vips_shrink "libvips shrink"
row "$SHR" BM_ShrinkAverage_4000x4000_to_708x708 shrink square im_box "IM -filter Box -resize"
