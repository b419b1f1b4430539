# The steps every benchmark script shares; a script sources it first:
#
#   . "$(dirname "$0")/common.sh"
#
# and is then left with its own table of work. It sets ROOT (the source tree),
# BUILD (the Release build folder: BUILD_DIR, else build-bench/ of the tree;
# a script that takes the folder as its argument sets BUILD=${1:-$BUILD}),
# RUNS (best of how many runs, 3 unless set) and CORE (the core of the
# one-core columns, 0 unless set). Programs run headless unless
# QT_QPA_PLATFORM says otherwise.
#
#   bench_build TARGET...         build the benchmark programs; BENCH_BIN
#   bench_tmp [memory]            TMP, the run's folder, removed at the end
#   bench_imagemagick             IM, CMP, IM_VERSION, IM_NAME (installed when missing)
#   bench_libvips                 VIPS, VIPS_VERSION (installed when missing)
#   bench_need COMMAND PACKAGE... install the packages when COMMAND is missing
#   bench_inputs NAME...          $TMP/NAME.ppm read once into the peers' own
#                                 formats: NAME.mpc (and NAME.v with libvips)
#   bench_run_ours [VAR=value...] our program's rows in $TMP/ours.csv
#   bench_ours NAME [DIGITS]      our time of a benchmark of that run, in ms
#   bench_ms FILE NAME [DIGITS]   our time of a benchmark in milliseconds
#   bench_best N CMD...           a peer command's best wall time of N runs
#   bench_all N CMD...            the same on all threads ...
#   bench_one N CMD...            ... and pinned to core CORE with one thread
#   bench_net WALL BASE           a peer's time without its reading and writing
#   bench_minus A B [DIGITS]      our time without a part timed apart
#   bench_psnr A B [MARGIN]       PSNR of two pictures, in dB
#   bench_share A B [MARGIN]      share of pixels more than one level apart
#   bench_ae A B [FUZZ]           number of differing pixels
#   bench_line LABEL TEXT         "LABEL TEXT ms" in the LABEL_WIDTH column
#   bench_versus ...              ours, the peer and the ratio, three lines
#   bench_pair FORMAT ...         a row of ours and a peer, all threads and one core

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-bench}
RUNS=${RUNS:-3}
CORE=${CORE:-0}
LABEL_WIDTH=40
VIPS=
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QT_QPA_PLATFORM

# ---- building ---------------------------------------------------------------------

# Configures BUILD as a Release build with the benchmarks and builds the
# targets (its log shown when it fails); BENCH_BIN is the first target's
# program. A BENCH_BIN given from outside is used as it is, nothing built.
bench_build() {
    [ -z "${BENCH_BIN:-}" ] || return 0
    mkdir -p "$BUILD"
    if ! { cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BENCH=ON -DQUILLORA_TESTS=OFF &&
        cmake --build "$BUILD" --target "$@" -j3; } >"$BUILD/bench-build.log" 2>&1; then
        cat "$BUILD/bench-build.log" >&2
        exit 1
    fi
    BENCH_BIN=$BUILD/bin/$1
}

# The run's folder, removed at the end; "memory": in /dev/shm where there is
# one, so the peers time their work rather than the disk.
bench_tmp() {
    if [ "${1:-}" = memory ] && [ -d /dev/shm ]; then TMP=$(mktemp -d -p /dev/shm); else TMP=$(mktemp -d); fi
    trap 'rm -rf "$TMP"' EXIT INT TERM
}

# ---- the peers --------------------------------------------------------------------

bench_need() {
    bench_need_command=$1
    shift
    if command -v "$bench_need_command" >/dev/null 2>&1 || [ -x "/usr/bin/$bench_need_command" ]; then return 0; fi
    echo "$* missing: installing" >&2
    if [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >&2
    else
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >&2
    fi
}

# The program of a command: in /usr/bin where it is there, else on the path.
bench_program() {
    if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1" 2>/dev/null || true; fi
}

bench_imagemagick() {
    bench_need convert imagemagick
    IM=$(bench_program convert)
    CMP=$(bench_program compare)
    IM_VERSION=$("$IM" -version | head -1 | awk '{ print $3 }')
    IM_NAME=$("$IM" -version | head -1 | sed "s| http.*||")
}

bench_libvips() {
    bench_need vips libvips-tools
    VIPS=$(bench_program vips)
    VIPS_VERSION=$("$VIPS" --version | sed 's/vips-//')
}

# $TMP/NAME.ppm as ImageMagick's pixel cache (NAME.mpc) and, once
# bench_libvips has run, as a libvips file (NAME.v): the peers then time
# their work rather than the decoding of the input.
bench_inputs() {
    for bench_input in "$@"; do
        "$IM" "$TMP/$bench_input.ppm" "$TMP/$bench_input.mpc"
        if [ -n "${VIPS:-}" ]; then "$VIPS" copy "$TMP/$bench_input.ppm" "$TMP/$bench_input.v"; fi
    done
}

# ---- times ------------------------------------------------------------------------

# Our time in milliseconds of the benchmark NAME in FILE (Google Benchmark's
# CSV), DIGITS decimals (1 unless given): the lowest of its rows, so the best
# of its repetitions. NAME is a row's name as written or without the
# decorations the library adds (/iterations:N, /repeats:N, /min_time:T,
# /real_time, /manual_time); an aggregate is NAME_median, NAME_mean. Nothing
# is printed when there is no such row.
bench_ms() {
    awk -F, -v n="$2" -v digits="${3:-1}" '{
            name = $1; gsub(/"/, "", name); full = name; aggregate = ""
            if (match(name, /_(mean|median|stddev|cv)$/)) {
                aggregate = substr(name, RSTART); name = substr(name, 1, RSTART - 1)
            }
            while (sub(/\/(iterations|repeats|min_time|threads):[0-9.]+$/, "", name) || sub(/\/(real_time|manual_time)$/, "", name)) {}
        }
        full == n || name aggregate == n {
            t = $3; u = $5; gsub(/"/, "", u)
            if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
            if (best == "" || t < best) best = t
        }
        END { if (best != "") printf "%." digits "f", best }' "$1"
}

# Our program run once, each benchmark for half a second at least: its rows
# in $TMP/ours.csv, its messages in $TMP/ours.err. The arguments are settings
# of its environment (VARIABLE=value: the folder it writes its files to).
bench_run_ours() { env "$@" "$BENCH_BIN" --benchmark_format=csv --benchmark_min_time=0.5 2>"$TMP/ours.err" >"$TMP/ours.csv"; }

# Our time of a benchmark in that run, DIGITS decimals (2 unless given).
bench_ours() { bench_ms "$TMP/ours.csv" "$1" "${2:-2}"; }

# The best wall time of N runs of a peer's command, in whole milliseconds
# (its output dropped). CMD may be a shell function.
bench_best() {
    bench_best_n=$1
    shift
    bench_best_ms=""
    bench_best_i=0
    while [ "$bench_best_i" -lt "$bench_best_n" ]; do
        bench_best_start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        bench_best_end=$(date +%s%N)
        bench_best_t=$(((bench_best_end - bench_best_start) / 1000000))
        if [ -z "$bench_best_ms" ] || [ "$bench_best_t" -lt "$bench_best_ms" ]; then bench_best_ms=$bench_best_t; fi
        bench_best_i=$((bench_best_i + 1))
    done
    echo "$bench_best_ms"
}

# On all threads (as the peers run by themselves), and pinned to core CORE
# with one thread on every peer: the timing shell itself is pinned, so a
# shell function's commands are too.
bench_all() { bench_best "$@"; }
bench_one() {
    (
        VIPS_CONCURRENCY=1
        MAGICK_THREAD_LIMIT=1
        export VIPS_CONCURRENCY MAGICK_THREAD_LIMIT
        taskset -cp "$CORE" "$(exec sh -c 'echo $PPID')" >/dev/null
        bench_best "$@"
    )
}

# A peer's time without the reading and writing of the image: its command's
# wall time minus that of a command that only reads and writes the same
# image, 1 ms at the least.
bench_net() { awk -v t="$1" -v b="$2" 'BEGIN { t -= b; if (t < 1) t = 1; print t }'; }

# A - B with DIGITS decimals (1 unless given): our time without the part a
# benchmark times apart (the copy of its input that starts each run).
bench_minus() { awk -v a="$1" -v b="$2" -v d="${3:-1}" 'BEGIN { printf "%." d "f", a - b }'; }

# ---- same work ----------------------------------------------------------------------

# A and B without a MARGIN-pixel border (each program treats the edges its
# own way): $TMP/cmp_a.ppm and $TMP/cmp_b.ppm.
bench_shave() {
    "$IM" "$1" -shave "${3:-0}x${3:-0}" "$TMP/cmp_a.ppm"
    "$IM" "$2" -shave "${3:-0}x${3:-0}" "$TMP/cmp_b.ppm"
}

# PSNR of A against B inside the margin, in dB (inf: identical).
bench_psnr() {
    bench_shave "$@"
    "$CMP" -metric PSNR "$TMP/cmp_a.ppm" "$TMP/cmp_b.ppm" null: 2>&1 | awk '{ print $1 }'
}

# The share of the pixels inside the margin that differ by more than one
# level (the peers round where we truncate): "1.23%", "?" when the pictures
# cannot be compared.
bench_share() {
    bench_shave "$@"
    bench_share_ae=$("$CMP" -metric AE -fuzz 0.6% "$TMP/cmp_a.ppm" "$TMP/cmp_b.ppm" null: 2>&1 || true)
    awk -v d="$bench_share_ae" -v size="$("$IM" "$TMP/cmp_a.ppm" -format '%w %h' info:)" 'BEGIN {
        if (d !~ /^[0-9.e+]+$/) { print "?"; exit } split(size, s, " "); printf "%.2f%%", 100 * d / (s[1] * s[2]) }'
}

# The number of pixels of A and B that differ (by more than FUZZ, e.g. 0.5%).
bench_ae() { "$CMP" -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1 || true; }

# ---- the table ----------------------------------------------------------------------

# A line of the table: LABEL in a column LABEL_WIDTH wide, then TEXT ms.
bench_line() { printf "%-${LABEL_WIDTH}s %10s ms\n" "$1" "$2"; }

# bench_versus OURS_LABEL OURS_MS PEER_LABEL PEER_MS [NOTE] [DIGITS]: ours,
# the peer (NOTE after its time) and the peer's time over ours (DIGITS
# decimals, 1 unless given), three lines in the LABEL_WIDTH column.
bench_versus() {
    awk -v w="$LABEL_WIDTH" -v ol="$1" -v o="$2" -v pl="$3" -v p="$4" -v note="${5:-}" -v d="${6:-1}" 'BEGIN {
        printf "%-" w "s %10.1f ms\n", ol, o
        printf "%-" w "s %10.1f ms%s\n", pl, p, note == "" ? "" : " " note
        printf "%-" w "s %9." d "fx\n", "ImageMagick / ours", p / o }'
}

# bench_pair FORMAT NAME PEER BENCHMARK PEER_ALL PEER_ONE PSNR: a row of ours
# against a peer on all threads and pinned to one core. Our times are the
# benchmark's in $TMP/ours_all.csv and $TMP/ours_one.csv, the peer's already
# without its baseline; FORMAT (printf) takes the name, the peer, then ours,
# the peer's and ours over the peer's on all threads, the same on one core,
# and the PSNR.
bench_pair() {
    awk -v f="$1" -v name="$2" -v peer="$3" -v qa="$(bench_ms "$TMP/ours_all.csv" "$4")" \
        -v qo="$(bench_ms "$TMP/ours_one.csv" "$4")" -v a="$5" -v o="$6" -v p="$7" 'BEGIN {
        printf f "\n", name, peer, qa, a, qa / a, qo, o, qo / o, p }'
}
