#!/bin/sh
# Every effect command of the editor on one photo (the photo-like picture of
# bench/BenchPicture.h, 4000 x 3000 unless told otherwise), each sent by its
# id with its dialog answered OK at its opening settings, timed with the main
# progress bar live and with it removed; every preview dialog the commands
# open, its repaint and its first painted preview, from the command or, where
# the preview starts switched off, from turning its check on
# (bench_effect_commands). One table with the goals marked:
#   with the bar <= 1.1 x without it + 20 ms; every command <= 1 s;
#   repaint <= 16 ms; first painted preview <= 100 ms.
# Headless, the program gives the offscreen platform a 1920 x 1080 screen
# (a configuration file it writes; --screen=WxH for another size), so the
# dialogs that size themselves from the desktop lay out as on a full-HD
# desktop, as under XVFB=1; the table's heading names the desktop.
# Then, where a command does the same arithmetic as a libvips or ImageMagick
# operation, the peers on the same picture in the same run:
#   32809 blur (opening strength: 3 x 3 kernel)   vips conv --precision integer / IM -morphology Convolve
#   32832 invert                                  vips invert / IM -negate
#   32833 grayscale (0.30 R + 0.59 G + 0.11 B)    IM -color-matrix with the same weights
#   32844 remove noise (3 x 3 median)             vips rank 3 3 4 / IM -statistic Median 3x3
#   32873, 32874, 32875 flips                     vips flip, rot d180 / IM -flip, -flop, -rotate 180
#   32967, 32968, 32969 rotations                 vips rot d90, d270, d180 / IM -rotate 90, 270, 180
# Each peer's output is compared with our command's result (inside a 12-pixel
# margin: each program treats the edges its own way) and the PSNR printed (inf:
# identical; about 51 dB or more: at most one level apart, the peers round
# where we truncate). Our figure is the whole command without the bar (the
# dialog opening with its preview, the source copy, the operation and the
# snapshot written to the work folder); the peer's is its command's wall time
# minus a command that only reads and writes the same image ("op"; "noise"
# when the difference is not positive), and whole ("wall"). Every side uses
# all its threads. Ratios: ours over the peer's op and over its wall time.
#
#   bench/effect_commands.sh [program options]
#       options go to the program, e.g. --ids=32809,32822-32830 --skip-bar
#       --image=1000x750 --skip-preview --runs=1 (see bench_effect_commands.cpp)
#   BUILD_DIR=folder       Release build folder (default build-bench/)
#   BENCH_BIN=path         use an existing bench_effect_commands
#   XVFB=1                 run under Xvfb (1920 x 1080) with the xcb platform
#                          instead of the offscreen platform (a check of the
#                          offscreen screen: the same desktop, the same
#                          thumbnail sizes)
#   PEERS=0                no peer section
#   RUNS=n                 best of n runs on every side of the peer section (3)
set -eu
. "$(dirname "$0")/common.sh"
PEERS=${PEERS:-1}
XVFB=${XVFB:-0}

bench_build bench_effect_commands

if [ "$XVFB" = 1 ]; then
    bench_need xvfb-run xvfb xauth
    run() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$BENCH_BIN" "$@"; }
else
    run() { QT_QPA_PLATFORM=offscreen "$BENCH_BIN" "$@"; }
fi

# The table.
run "$@"

[ "$PEERS" = 1 ] || exit 0

# ---- peers ---------------------------------------------------------------------------

# The picture size of the table's run, for the peers' run.
SIZE=""
for a in "$@"; do
    case $a in --image=*) SIZE=$a ;; --image-file=*) SIZE=$a ;; esac
done

bench_libvips
bench_imagemagick
bench_tmp memory

IDS=32809,32832,32833,32844,32873,32874,32875,32967,32968,32969
# shellcheck disable=SC2086
run --ids=$IDS --skip-bar --skip-preview --runs="$RUNS" --dump="$TMP" --csv="$TMP/ours.csv" $SIZE >/dev/null
ours() { awk -F, -v id="$1" '$1 == id { print $4 }' "$TMP/ours.csv"; }

bench_inputs in
vb=$(bench_best "$RUNS" "$VIPS" copy "$TMP/in.v" "$TMP/o.v")
ib=$(bench_best "$RUNS" "$IM" "$TMP/in.mpc" "$TMP/o.ppm")

# The 3 x 3 blur kernel: 8 minus the rounded distance from the centre.
printf '3 3 64 0\n7 7 7\n7 8 7\n7 7 7\n' >"$TMP/k3.mat"
K3="3x3:7,7,7,7,8,7,7,7,7"
GREY="0.30 0.59 0.11 0.30 0.59 0.11 0.30 0.59 0.11"

size=$(head -2 "$TMP/in.ppm" | tail -1 | tr ' ' 'x')
echo
echo "peers on the same $size picture: libvips $VIPS_VERSION, ImageMagick $IM_VERSION; $(nproc) cores"
echo "read-and-write baselines subtracted from the peers' op column: libvips $vb ms, ImageMagick $ib ms"
printf '%5s  %-18s %-12s %8s %8s %9s %8s %9s %8s\n' "id" "command" "peer" "ours ms" "peer op" "peer wall" "ours/op" "ours/wall" "PSNR dB"

# id, name, peer (vips or im), output extension, peer command (its output last)...
row() {
    id=$1 name=$2 peer=$3 out=$4
    shift 4
    case $peer in vips) base=$vb label=libvips ;; *) base=$ib label=ImageMagick ;; esac
    wall=$(bench_best "$RUNS" "$@")
    if [ "$peer" = vips ]; then "$VIPS" copy "$out" "$TMP/peer.ppm"; else cp "$out" "$TMP/peer.ppm"; fi
    awk -v id="$id" -v name="$name" -v label="$label" -v q="$(ours "$id")" -v w="$wall" -v b="$base" \
        -v p="$(bench_psnr "$TMP/peer.ppm" "$TMP/ours_$id.ppm" 12)" 'BEGIN {
        a = w - b
        if (a < 1) { op = "noise"; r = "-" } else { op = sprintf("%.0f", a); r = sprintf("%.2f", q / a) }
        printf "%5s  %-18s %-12s %8s %8s %9.0f %8s %9.2f %8s\n", id, name, label, q, op, w, r, q / w, p }'
}

row 32809 "blur (3 x 3)"     vips "$TMP/o.v"   "$VIPS" conv "$TMP/in.v" "$TMP/o.v" "$TMP/k3.mat" --precision integer
row 32809 "blur (3 x 3)"     im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -define convolve:scale='!' -morphology Convolve "$K3" "$TMP/o.ppm"
row 32832 "invert"           vips "$TMP/o.v"   "$VIPS" invert "$TMP/in.v" "$TMP/o.v"
row 32832 "invert"           im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -negate "$TMP/o.ppm"
row 32833 "grayscale"        im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -color-matrix "$GREY" "$TMP/o.ppm"
row 32844 "remove noise"     vips "$TMP/o.v"   "$VIPS" rank "$TMP/in.v" "$TMP/o.v" 3 3 4
row 32844 "remove noise"     im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -statistic Median 3x3 "$TMP/o.ppm"
row 32873 "vertical flip"    vips "$TMP/o.v"   "$VIPS" flip "$TMP/in.v" "$TMP/o.v" vertical
row 32873 "vertical flip"    im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -flip "$TMP/o.ppm"
row 32874 "horizontal flip"  vips "$TMP/o.v"   "$VIPS" flip "$TMP/in.v" "$TMP/o.v" horizontal
row 32874 "horizontal flip"  im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -flop "$TMP/o.ppm"
row 32875 "flip both"        vips "$TMP/o.v"   "$VIPS" rot "$TMP/in.v" "$TMP/o.v" d180
row 32875 "flip both"        im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -rotate 180 "$TMP/o.ppm"
row 32967 "rotate 90 cw"     vips "$TMP/o.v"   "$VIPS" rot "$TMP/in.v" "$TMP/o.v" d90
row 32967 "rotate 90 cw"     im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -rotate 90 "$TMP/o.ppm"
row 32968 "rotate 90 ccw"    vips "$TMP/o.v"   "$VIPS" rot "$TMP/in.v" "$TMP/o.v" d270
row 32968 "rotate 90 ccw"    im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -rotate 270 "$TMP/o.ppm"
row 32969 "rotate 180"       vips "$TMP/o.v"   "$VIPS" rot "$TMP/in.v" "$TMP/o.v" d180
row 32969 "rotate 180"       im   "$TMP/o.ppm" "$IM" "$TMP/in.mpc" -rotate 180 "$TMP/o.ppm"
