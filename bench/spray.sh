#!/bin/sh
# Spray speed against ImageMagick, in one run: SprayEven(10) (offsets -5..4,
# every pixel from a random neighbour) against -spread 5 on 4000 x 3000, plus
# our SandArt(100), SprayMoveFromCentre(50), NoiseColor(50),
# StreaksHorizontal(300, 50), the spray dialog's repaint in every mode (oil
# painting at r = 5 too) and the moving-spray dialog on a 1920 x 1080 desktop.
#
#   bench/spray.sh                 builds bench_spray in build-bench/
#   BENCH_BIN=path bench/spray.sh  uses an existing bench_spray
#   RUNS=n                         best of n ImageMagick runs (default 3)
#
# The two sprays draw from different generators, so their pictures differ
# pixel for pixel; both are checked to be the input's size, and ours is
# checked against the plain rule by the tests. ImageMagick is installed only
# when it is missing; its time is taken on an MPC copy minus a read-only run.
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
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y imagemagick >&2
    else
        sudo apt-get install -y imagemagick >&2
    fi
    IM=$(find_im)
fi

if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_spray -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_spray
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BENCH_BIN" --benchmark_format=csv --benchmark_min_time=0.5 \
    2>/dev/null >"$TMP/ours.csv"
ours() {
    awk -F, -v n="\"$1\"" '$1 == n || $1 == substr(n, 2, length(n) - 2) {
        t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.2f", t }' "$TMP/ours.csv"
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

"$IM" -size 4000x3000 xc:gray +noise Random -depth 8 "$TMP/in.ppm"
"$IM" "$TMP/in.ppm" "$TMP/in.mpc"
base=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" null:)
imSpread=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" -spread 5 null:)
"$IM" "$TMP/in.mpc" -spread 5 "$TMP/spread.ppm"
size=$("$IM" identify -format '%wx%h' "$TMP/spread.ppm" 2>/dev/null || identify -format '%wx%h' "$TMP/spread.ppm")
[ "$size" = "4000x3000" ] || { echo "ImageMagick's spread gave $size" >&2; exit 1; }

qEven=$(ours BM_SprayEven10)
echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||")"
echo "ImageMagick read-only baseline subtracted: $base ms"
awk -v a="$qEven" -v b="$imSpread" -v base="$base" 'BEGIN {
    im = b - base; if (im < 1) im = 1;
    printf "%-34s %10.1f ms\n%-34s %10.1f ms\n%-34s %9.1fx\n", "SprayEven(10)", a, "ImageMagick -spread 5", im,
        "ImageMagick / ours", im / a }'
for n in BM_SandArt100 BM_SprayMoveFromCentre50 BM_NoiseColor50 BM_StreaksHorizontal300x50; do
    printf '%-34s %10s ms\n' "$n" "$(ours "$n")"
done
echo "spray dialog repaint (preview area of template 175), ms per mode:"
m=0
while [ "$m" -le 21 ]; do
    printf '  mode %-3s %8s\n' "$m" "$(ours "BM_SprayDialogRepaint/$m")"
    m=$((m + 1))
done
printf '  oil r=5  %8s\n' "$(ours BM_SprayDialogRepaintOil5)"
printf '%-34s %10s ms\n' "moving-spray repaint, 1920 x 1080" "$(ours BM_SprayMoveDialogRepaint1920x1080)"
