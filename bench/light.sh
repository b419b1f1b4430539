#!/bin/sh
# Light and material speed on 4000 x 3000 in one run: MetalColor(70) against
# ImageMagick -clut with the same 256-entry curve (outputs compared, they must
# be equal), LightCloud(20, 250) against ImageMagick -morphology Dilate
# Disk:20 (the nearest standard operation: a per-channel maximum over a disc
# without the fade, so not the same picture; the ratio is reported as such),
# LightSnow(20, -30, 30, 90 degrees, 250), Illustration(50, 100), and the
# repaints of the metal dialog, the light source dialog in its three modes
# and the four light-diffusion dialogs at their defaults.
#
#   bench/light.sh                 builds bench_light in build-bench/
#   BENCH_BIN=path bench/light.sh  uses an existing bench_light
#   RUNS=n                         best of n ImageMagick runs (default 3)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-${BUILD_DIR:-$ROOT/build-bench}}
RUNS=${RUNS:-3}

IM=$(command -v convert 2>/dev/null || command -v magick 2>/dev/null || true)
if [ -z "$IM" ]; then
    echo "ImageMagick is missing: installing it" >&2
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y imagemagick >&2; else sudo apt-get install -y imagemagick >&2; fi
    IM=$(command -v convert 2>/dev/null || command -v magick)
fi

if [ -z "${BENCH_BIN:-}" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target bench_light -j3 >/dev/null
    BENCH_BIN=$BUILD/bin/bench_light
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM

LIGHT_DIR=$TMP QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BENCH_BIN" --benchmark_format=csv \
    --benchmark_min_time=0.5 2>"$TMP/err.txt" >"$TMP/ours.csv"
ours() {
    awk -F, -v n="\"$1\"" '$1 ~ n || $1 ~ substr(n, 2, length(n) - 2) {
        t = $3; u = $5; gsub(/"/, "", u);
        if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.2f", t; exit }' "$TMP/ours.csv"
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
"$IM" "$TMP/clut.ppm" "$TMP/clut.mpc"
base=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" null:)
imClut=$(best_of "$RUNS" "$IM" "$TMP/in.mpc" "$TMP/clut.mpc" -interpolate integer -clut null:)
"$IM" "$TMP/in.mpc" "$TMP/clut.mpc" -interpolate integer -clut "$TMP/clut_out.ppm"
diff=$(compare -metric AE "$TMP/clut_out.ppm" "$TMP/metal.ppm" null: 2>&1 || true)
[ "$diff" = "0" ] || { echo "ImageMagick -clut differs from MetalColor(70) in $diff pixels" >&2; exit 1; }
imDilate=$(best_of 1 "$IM" "$TMP/in.mpc" -morphology Dilate Disk:20 null:)

restore=$(ours BM_Restore)
echo "4000 x 3000, ImageMagick: $("$IM" -version | head -1 | sed "s| http.*||")"
grep 'light pixels' "$TMP/err.txt" || true
echo "ImageMagick read-only baseline subtracted: $base ms"
awk -v a="$(ours BM_MetalColor70)" -v b="$imClut" -v base="$base" 'BEGIN {
    im = b - base; if (im < 1) im = 1;
    printf "%-40s %10.1f ms\n%-40s %10.1f ms (same output)\n%-40s %9.1fx\n", "MetalColor(70)", a,
        "ImageMagick -clut", im, "ImageMagick / ours", im / a }'
awk -v a="$(ours BM_LightCloud20)" -v r="$restore" -v b="$imDilate" -v base="$base" 'BEGIN {
    ours = a - r; im = b - base; if (im < 1) im = 1;
    printf "%-40s %10.1f ms\n%-40s %10.1f ms (not the same picture)\n%-40s %9.2fx\n", "LightCloud(20, 250)", ours,
        "ImageMagick -morphology Dilate Disk:20", im, "ImageMagick / ours", im / ours }'
awk -v a="$(ours BM_LightSnow20)" -v r="$restore" 'BEGIN { printf "%-40s %10.1f ms\n", "LightSnow(20, -30, 30, 90, 250)", a - r }'
printf '%-40s %10s ms\n' "Illustration(50, 100)" "$(ours BM_Illustration50)"
printf '%-40s %10s ms\n' "metal dialog repaint (defaults)" "$(ours BM_MetalDialogRepaint)"
for m in 0 1 2; do
    printf '%-40s %10s ms\n' "light source dialog repaint, mode $m" "$(ours BM_LightSourceDialogRepaint/$m)"
done
printf '%-40s %10s ms\n' "glow dialog repaint, preview on" "$(ours BM_CloudDialogRepaint)"
printf '%-40s %10s ms\n' "line dialog repaint, preview on" "$(ours BM_LineDialogRepaint)"
printf '%-40s %10s ms\n' "cross dialog repaint, preview on" "$(ours BM_CrossDialogRepaint)"
printf '%-40s %10s ms\n' "snow dialog repaint, preview on" "$(ours BM_SnowDialogRepaint)"
