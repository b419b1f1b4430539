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
RUNS=${RUNS:-5}
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}

bench_libvips
bench_imagemagick
bench_build bench_resample
bench_tmp memory

# Ours: the best wall time of RUNS repetitions, in milliseconds.
ours_csv() {
    "$@" --benchmark_repetitions="$RUNS" --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null
}
ours_csv "$BENCH_BIN" >"$TMP/ours_all.csv"
ours_csv taskset -c "$CORE" "$BENCH_BIN" >"$TMP/ours_one.csv"

"$BENCH_BIN" --dump="$TMP" 2>/dev/null
bench_inputs photo square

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
vips_copy() { "$VIPS" copy "$TMP/$1.v" "$2"; }
im_read() { "$IM" "$TMP/$1.mpc" "$2"; }
vips_affine() { "$VIPS" affine "$TMP/photo.v" "$1" "$A 0 0 $D" --interpolate bilinear --oarea "0 0 $W2 $H2" --ody "$TY"; }
vips_resize() { "$VIPS" resize "$TMP/photo.v" "$1" 1 --vscale "$VSCALE" --kernel linear; }
vips_shrink() { "$VIPS" shrink "$TMP/square.v" "$1" "$SHRINK" "$SHRINK"; }
im_affine() {
    "$IM" "$TMP/photo.mpc" -filter point -interpolate bilinear -define distort:viewport="${W2}x${H2}+0+0" \
        -distort AffineProjection "$A,0,0,$D,$ITX,$ITY" "$1"
}
im_triangle() { "$IM" "$TMP/photo.mpc" -filter Triangle -resize "${W2}x${H2}!" "$1"; }
im_box() { "$IM" "$TMP/square.mpc" -filter Box -resize "708x708!" "$1"; }

# The peers' outputs, for the comparison.
for f in vips_affine vips_resize vips_shrink; do
    $f "$TMP/o.v" && "$VIPS" copy "$TMP/o.v" "$TMP/$f.ppm"
done
for f in im_affine im_triangle im_box; do
    $f "$TMP/$f.ppm"
done

# Read-and-write baselines of each input.
vb_photo_all=$(bench_all "$RUNS" vips_copy photo "$TMP/o.v")
vb_photo_one=$(bench_one "$RUNS" vips_copy photo "$TMP/o.v")
vb_square_all=$(bench_all "$RUNS" vips_copy square "$TMP/o.v")
vb_square_one=$(bench_one "$RUNS" vips_copy square "$TMP/o.v")
ib_photo_all=$(bench_all "$RUNS" im_read photo null:)
ib_photo_one=$(bench_one "$RUNS" im_read photo null:)
ib_square_all=$(bench_all "$RUNS" im_read square null:)
ib_square_one=$(bench_one "$RUNS" im_read square null:)

echo "libvips $VIPS_VERSION, ImageMagick $IM_VERSION; $(nproc) cores, one-core columns on core $CORE"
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
    bench_pair '%-30s %-28s %8.1f %8.0f %7.2f %8.1f %8.0f %7.2f %8s' "$name" "$label" "$bm" \
        "$(bench_net "$(bench_all "$RUNS" "$f" "$dst")" "$ba")" "$(bench_net "$(bench_one "$RUNS" "$f" "$dst")" "$bo")" \
        "$(bench_psnr "$TMP/$f.ppm" "$TMP/ours_$out.ppm" 12)"
}

BIL="bilinear 4000x3000->4000x2666"
SHR="average 4000x4000->708x708"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo vips_affine "libvips affine bilinear"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo vips_resize "libvips resize linear"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo im_affine "IM distort bilinear"
row "$BIL" BM_ResizeBilinear_4000x3000_to_4000x2666 bilinear photo im_triangle "IM -filter Triangle -resize"
row "$SHR" BM_ShrinkAverage_4000x4000_to_708x708 shrink square vips_shrink "libvips shrink"
row "$SHR" BM_ShrinkAverage_4000x4000_to_708x708 shrink square im_box "IM -filter Box -resize"
