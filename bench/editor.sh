#!/bin/sh
# The editor's history on a 6000 x 4000 image (snapshot files of 72,000,008
# bytes), in one run per folder:
#   - writing one snapshot and restoring it (SaveSnapshot + LoadSnapshot)
#     against one plain copy of the same file in the same folder
#     (std::filesystem::copy_file, as cp does; the copy is checked to equal
#     the snapshot byte for byte);
#   - the median latency of undo and redo sent through the command routing
#     against one LoadSnapshot of the same file.
#
#   bench/editor.sh [build folder]     builds bench_editor (Release) there
#   BENCH_BIN=path bench/editor.sh     uses an existing bench_editor
#   FOLDERS="/dev/shm /tmp"            where the work folder is made (default:
#                                      a memory file system, as the per-user
#                                      runtime folder is, and /tmp)
set -eu
. "$(dirname "$0")/common.sh"
BUILD=${1:-$BUILD}

bench_build bench_editor
if [ -z "${FOLDERS:-}" ]; then
    FOLDERS=/tmp
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then FOLDERS="/dev/shm /tmp"; fi
fi
bench_tmp

median_ms() { bench_ms "$TMP/out.csv" "$1_median"; }

for dir in $FOLDERS; do
    BENCH_DIR=$dir "$BENCH_BIN" --benchmark_format=csv 2>"$TMP/err" >"$TMP/out.csv" || { cat "$TMP/err" >&2; exit 1; }
    if grep -q error_occurred "$TMP/out.csv" && grep -q '"true"' "$TMP/out.csv"; then
        echo "a benchmark reported an error:" >&2; cat "$TMP/out.csv" >&2; exit 1
    fi
    wr=$(median_ms BM_SnapshotWriteRestore)
    w=$(median_ms BM_SnapshotWriteOnly)
    cp=$(median_ms BM_PlainCopy)
    ur=$(median_ms BM_UndoRedo)
    ld=$(median_ms BM_LoadSnapshot)
    echo "work folder in $dir ($(df -T "$dir" | awk 'NR == 2 { print $2 }')), 6000 x 4000, medians:"
    awk -v wr="$wr" -v w="$w" -v cp="$cp" -v ur="$ur" -v ld="$ld" 'BEGIN {
        printf "  snapshot write + restore %8.1f ms   (write alone %.1f ms)\n", wr, w
        printf "  plain copy of the file   %8.1f ms   ratio %.2fx (goal <= 1.5x)\n", cp, wr / cp
        printf "  undo / redo              %8.1f ms\n", ur
        printf "  one LoadSnapshot         %8.1f ms   ratio %.2fx (goal <= 1.2x)\n", ld, ur / ld }'
done
