#!/usr/bin/env bash
# The layout command as the user runs it, against the peers, in one run.
#
# Ours: one whole process per run (bench_layout_run): the program starts
# headless with its document, main frame and both panes, opens the photo
# folder, answers the settings dialog (L sheet at 600 dpi, 30 x 20 mm frame:
# 708 x 708 squares, 3 x 2 to a sheet), runs the layout command through its
# command id with the pause before each photo set to 0 and to 100 ms, answers
# the closing message with OK and exits.
# Peers, whole processes on the same photos in the same run:
#   djpeg          each photo decoded to /dev/null, one after the other (one
#                  core): the bare decode, the floor;
#   vips           vipsthumbnail to the frame photo's size (708 x 472), then
#                  per sheet vips arrayjoin (3 x 2 in 778-pixel cells) and
#                  vips embed onto a white 3000 x 2102 sheet, JPEG quality 100;
#   montage        ImageMagick montage, each photo resized to 708 x 472 as it
#                  is read, labelled with its name, 3 x 2 to a sheet in
#                  708 x 708 cells 70 pixels apart, quality 100;
#   montage+size   the same with -define jpeg:size (the decoder's reduced DCT
#                  scale, which ours may not use: it changes the pixels).
# Photo sets: 24 photo-like JPEG files (quality 92) at 2, 12 and 24 MP,
# generated once into $QUILLORA_BENCH_DIR/sets.
# Each round runs every command once, in alternating order; the ratios are
# taken within a round and given as median [min - max] over the rounds.
# Our runs also print where the time went (last round): start-up to the main
# window, opening the folder, the command's start to the first photo
# selected, the median gap between two photos, the last photo to the end.
# With the pause, the ratio is given for the whole process and for the
# command alone: 24 pauses take 2400 ms, so 1.1 leaves 240 ms a run for the
# process's start-up, opening the folder and exiting as well.
# Last, the peak resident memory of our process on A4 at 600 dpi with 24 and
# 96 photos of 24 MP (24 distinct pictures, repeated under further names),
# and ten such runs of 24 photos in one process: the resident memory before
# and after each run and each run's peak.
#
# Usage: bench/layout.sh [build folder]
# Environment: QUILLORA_BENCH_DIR (default /tmp/quillora-bench-layout),
#   QUILLORA_BENCH_ROUNDS (default 5; 24 MP at most 3),
#   QUILLORA_BENCH_SIZES (default "2 12 24"; empty: the memory runs alone),
#   QUILLORA_BENCH_MEMORY=0 skips the memory runs,
#   QUILLORA_BENCH_BASELINE=<an older bench_layout_run> adds
#   its rows beside ours (before/after in one run), QUILLORA_BENCH_PROGRAM=<a
#   built bench_layout_run> runs that one instead of building (either kept
#   in a copy of its bin folder: the image modules beside it are loaded).
# Figures taken while the machine is busy are noisy: rerun on a quiet one.
set -euo pipefail
. "$(dirname "$0")/common.sh"
cd "$ROOT"
BUILD=${1:-$BUILD}
export QUILLORA_BENCH_DIR=${QUILLORA_BENCH_DIR:-/tmp/quillora-bench-layout}
mkdir -p "$QUILLORA_BENCH_DIR"
# Headless, on a full-HD screen: the main window opens maximized, and the
# panes draw at the size they have on a common desktop.
echo '{"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' \
  >"$QUILLORA_BENCH_DIR/screen.json"
export QT_QPA_PLATFORM="offscreen:configfile=$QUILLORA_BENCH_DIR/screen.json"

bench_need montage imagemagick
bench_need vipsthumbnail libvips-tools
bench_need djpeg libjpeg-turbo-progs
BENCH_BIN=${QUILLORA_BENCH_PROGRAM:-}
bench_build bench_layout_run ik5_modules
BIN=$BENCH_BIN
SETS="$QUILLORA_BENCH_DIR/sets"
"$BIN" --make-photos "$SETS/2mp" 1632 1224 24
"$BIN" --make-photos "$SETS/12mp" 4000 3000 24
"$BIN" --make-photos "$SETS/24mp" 6000 4000 24
# 96 photos of 24 MP for the memory run: the 24 repeated under further names.
mkdir -p "$SETS/24mp-96"
for i in $(seq 0 95); do
  name=$(printf 'IMG_%03d_%03d.jpg' $((i / 10)) "$i")
  src=$(printf 'IMG_%03d_%03d.jpg' $(((i % 24) / 10)) $((i % 24)))
  [ -e "$SETS/24mp-96/$name" ] || ln "$SETS/24mp/$src" "$SETS/24mp-96/$name"
done

if [ -n "${QUILLORA_BENCH_PROGRAM:-}" ]; then
  echo "program: $BIN (given)"
else
  echo "program: $BIN built from commit $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- layout app image platform 2>/dev/null || echo ' with uncommitted changes in layout/ app/ image/ platform/')"
fi
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); peers: djpeg $(dpkg-query -W -f='${Version}' libjpeg-turbo-progs 2>/dev/null), vips $(vips --version | cut -d' ' -f1 | cut -d- -f2), $(montage -version | head -1 | cut -d' ' -f2-3)"

python3 -u - "$BIN" "$SETS" "$QUILLORA_BENCH_DIR/work" <<'PY'
import hashlib, math, os, shutil, statistics, subprocess, sys, tempfile, time

BIN, SETS, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
ROUNDS = int(os.environ.get("QUILLORA_BENCH_ROUNDS", "5"))
SIZES = os.environ.get("QUILLORA_BENCH_SIZES", "2 12 24").split()
MEMORY = os.environ.get("QUILLORA_BENCH_MEMORY", "1") != "0"
RUNS_IN_PROCESS = 10
BASELINE = os.path.abspath(os.environ["QUILLORA_BENCH_BASELINE"]) if os.environ.get("QUILLORA_BENCH_BASELINE") else ""
OUT_DIR = "レイアウト"

# The L sheet at 600 dpi with a 30 x 20 mm frame, as our grid computes it.
XW, PW, PH = 3000, 127, 89
XH = XW * PH // PW
SIDE = int(XW / PW * 30.0)
PHOTO_H = SIDE * 20 // 30
GAP = XW * 3 // PW
PITCH = SIDE + GAP
COLS = (XW - 3 * GAP) // PITCH
ROWS = (XH - 3 * GAP) // PITCH
LEFT = GAP + (XW - 3 * GAP - PITCH * COLS) // 2
BOTTOM = GAP + (XH - 3 * GAP - PITCH * ROWS) // 2
BLOCK_X = LEFT + GAP
BLOCK_Y = XH - (BOTTOM + PITCH * (ROWS - 1) + GAP + SIDE)


class Timer:
    """Wall, CPU and peak memory of one process and the processes it starts."""
    def __init__(self, cmd):
        self.cmd = cmd

    def __call__(self):
        start = time.perf_counter()
        with tempfile.TemporaryFile() as fo, tempfile.TemporaryFile() as fe:
            p = subprocess.Popen(self.cmd, stdout=fo, stderr=fe)
            _, status, usage = os.wait4(p.pid, 0)
            wall = time.perf_counter() - start
            p.returncode = os.waitstatus_to_exitcode(status)
            fo.seek(0); fe.seek(0)
            out = fo.read().decode(errors="replace")
            err = fe.read().decode(errors="replace")
        code = p.returncode
        if code != 0:
            sys.exit(f"failed ({code}): {' '.join(self.cmd[:6])} ...\n{out}{err}")
        return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, out


def photos_of(folder):
    return sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".jpg"))


def ours(binary, folder, paper, pause):
    def go():
        shutil.rmtree(os.path.join(folder, OUT_DIR), ignore_errors=True)
        wall, cpu, rss, out = Timer([binary, "--run", folder, "--paper", paper, "--pause", str(pause)])()
        if "result ok" not in out:
            sys.exit(f"our layout run failed:\n{out}")
        return wall, cpu, rss, out
    return go


def sheets_digest(folder):
    d = os.path.join(folder, OUT_DIR)
    h = hashlib.sha256()
    names = sorted(os.listdir(d))
    for n in names:
        h.update(n.encode()); h.update(open(os.path.join(d, n), "rb").read())
    return len(names), h.hexdigest()[:16]


def jpeg_size(path):
    out = subprocess.run(["vipsheader", "-f", "width", path], capture_output=True, text=True).stdout.strip()
    out2 = subprocess.run(["vipsheader", "-f", "height", path], capture_output=True, text=True).stdout.strip()
    return f"{out}x{out2}"


def djpeg(photos):
    return Timer(["sh", "-c", 'for f in "$@"; do djpeg -outfile /dev/null "$f" || exit 1; done', "sh"] + photos)


def vips(photos, out):
    script = r'''
set -e
out=$1; shift
rm -rf "$out" && mkdir -p "$out/frames"
vipsthumbnail --size %dx%d! -o "$out/frames/%%s.v" "$@"
set -- "$out"/frames/*.v
k=0
while [ $# -gt 0 ]; do
  batch=""; n=0
  while [ $# -gt 0 ] && [ $n -lt %d ]; do batch="${batch:+$batch }$1"; shift; n=$((n + 1)); done
  vips arrayjoin "$batch" "$out/block.v" --across %d --hspacing %d --vspacing %d --background 255
  vips embed "$out/block.v" "$out/sheet_$k.jpg[Q=100]" %d %d %d %d --extend background --background 255
  k=$((k + 1))
done
rm -rf "$out/frames" "$out/block.v"
''' % (SIDE, PHOTO_H, COLS * ROWS, COLS, PITCH, PITCH, BLOCK_X, BLOCK_Y, XW, XH)
    return Timer(["sh", "-c", script, "sh", out] + photos)


def montage(photos, out, jpeg_size_hint):
    def go():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        cmd = ["montage"]
        if jpeg_size_hint:
            cmd += ["-define", f"jpeg:size={2 * SIDE}x{2 * PHOTO_H}"]
        cmd += ["-label", "%t"] + [f"{p}[{SIDE}x{PHOTO_H}!]" for p in photos]
        cmd += ["-tile", f"{COLS}x{ROWS}", "-geometry", f"{SIDE}x{SIDE}+{GAP // 2}+{GAP // 2}",
                "-background", "white", "-quality", "100", os.path.join(out, "sheet_%d.jpg")]
        return Timer(cmd)()
    return go, cmd_line(photos, jpeg_size_hint)


def cmd_line(photos, hint):
    d = f"-define jpeg:size={2 * SIDE}x{2 * PHOTO_H} " if hint else ""
    return (f"montage {d}-label '%t' <24 photos>[{SIDE}x{PHOTO_H}!] -tile {COLS}x{ROWS} "
            f"-geometry {SIDE}x{SIDE}+{GAP // 2}+{GAP // 2} -background white -quality 100 sheet_%d.jpg")


def psnr(a, ax, ay, b, bx, by, w, h):
    """PSNR in dB between a w x h area of two pictures (vips does the sums)."""
    with tempfile.TemporaryDirectory() as t:
        steps = [["vips", "crop", a, f"{t}/a.v", ax, ay, w, h], ["vips", "crop", b, f"{t}/b.v", bx, by, w, h],
                 ["vips", "subtract", f"{t}/a.v", f"{t}/b.v", f"{t}/d.v"],
                 ["vips", "multiply", f"{t}/d.v", f"{t}/d.v", f"{t}/s.v"]]
        for step in steps:
            subprocess.run([str(x) for x in step], check=True)
        mse = float(subprocess.run(["vips", "avg", f"{t}/s.v"], capture_output=True, text=True, check=True).stdout)
    return float("inf") if mse == 0 else 10 * math.log10(255 * 255 / mse)


def fmt_ratio(values):
    return f"{statistics.median(values):5.2f} [{min(values):.2f} - {max(values):.2f}]"


def goal(ok):
    return "met" if ok else "NOT met"


print(f"L sheet {XW}x{XH}, {COLS}x{ROWS} squares of {SIDE} (photo {SIDE}x{PHOTO_H}), gap {GAP}; "
      f"our main window maximized on a 1920x1080 screen")
print("montage:  " + cmd_line(None, False))
print("montage+: " + cmd_line(None, True))
print()

summary = []
for mp in SIZES:
    folder = os.path.join(SETS, f"{mp}mp")
    photos = photos_of(folder)
    n = len(photos)
    rounds = min(ROUNDS, 3) if mp == "24" else ROUNDS
    tools = [("ours", ours(BIN, folder, "L", 0)),
             ("djpeg", djpeg(photos)),
             ("vips", vips(photos, os.path.join(WORK, "vips"))),
             ("montage", montage(photos, os.path.join(WORK, "montage"), False)[0]),
             ("montage+size", montage(photos, os.path.join(WORK, "montage-size"), True)[0]),
             ("ours pause100", ours(BIN, folder, "L", 100))]
    if BASELINE:
        tools += [("baseline", ours(BASELINE, folder, "L", 0)),
                  ("baseline p100", ours(BASELINE, folder, "L", 100))]
    times = {name: [] for name, _ in tools}
    cpus = {name: [] for name, _ in tools}
    rss = {name: [] for name, _ in tools}
    digests = {}
    command = {}   # the command alone, as our process times it
    timeline = {}  # where our process spent its time (last round)
    for r in range(rounds):
        order = tools if r % 2 == 0 else list(reversed(tools))
        for name, fn in order:
            wall, cpu, mb, out = fn()
            times[name].append(wall)
            cpus[name].append(cpu)
            rss[name].append(mb)
            if name.startswith("ours") or name.startswith("baseline"):
                digests.setdefault(name, set()).add(sheets_digest(folder))
                cmd_ms = [float(l.split()[1]) for l in out.splitlines() if l.startswith("command_ms ")]
                command.setdefault(name, []).extend(cmd_ms)
                timeline[name] = [l.split(None, 1)[1] for l in out.splitlines() if l.startswith("timeline_ms ")]
    print(f"== {mp} MP: {n} photos {jpeg_size(photos[0])}, {rounds} rounds ==")
    print(f"{'':14} {'per photo ms':>13} {'range':>17} {'cores':>6} {'peak MB':>8}")
    for name, _ in tools:
        t = [x * 1000 / n for x in times[name]]
        cores = statistics.median(c / w for c, w in zip(cpus[name], times[name]))
        print(f"{name:14} {statistics.median(t):13.1f} {min(t):8.1f} - {max(t):6.1f} {cores:6.2f} {max(rss[name]):8.0f}")
    for name, c in command.items():
        t = [x / n for x in c]
        print(f"{name:14} the command alone: {statistics.median(t):.1f} ms per photo [{min(t):.1f} - {max(t):.1f}]")
    for name, t in timeline.items():
        if t:
            print(f"{name:14} timeline ms: {t[0]}")
    for name, d in digests.items():
        print(f"{name:14} sheets: " + ", ".join(f"{c} files, sha256 {h}" for c, h in sorted(d)))
    vs = os.path.join(WORK, "vips")
    ms = os.path.join(WORK, "montage")
    print(f"{'':14} sheet sizes: ours {jpeg_size(os.path.join(folder, OUT_DIR, sorted(os.listdir(os.path.join(folder, OUT_DIR)))[0]))}"
          f", vips {jpeg_size(os.path.join(vs, 'sheet_0.jpg'))} ({len(os.listdir(vs))} sheets)"
          f", montage {jpeg_size(os.path.join(ms, 'sheet_0.jpg'))} ({len(os.listdir(ms))} sheets)")
    # The first photo's frame on the first sheet: ours holds it in the bottom
    # left square (its photo in the square's top rows), vips top left, montage
    # centred in its first cell.
    first = os.path.join(folder, OUT_DIR, sorted(os.listdir(os.path.join(folder, OUT_DIR)))[0])
    oy = XH - (BOTTOM + GAP + SIDE)
    m_y = GAP // 2 + (SIDE - PHOTO_H) // 2
    print(f"{'':14} first photo's frame against ours (PSNR): "
          f"vips {psnr(first, BLOCK_X, oy, os.path.join(vs, 'sheet_0.jpg'), BLOCK_X, BLOCK_Y, SIDE, PHOTO_H):.1f} dB, "
          f"montage {psnr(first, BLOCK_X, oy, os.path.join(ms, 'sheet_0.jpg'), GAP // 2, m_y, SIDE, PHOTO_H):.1f} dB, "
          f"montage+size {psnr(first, BLOCK_X, oy, os.path.join(WORK, 'montage-size', 'sheet_0.jpg'), GAP // 2, m_y, SIDE, PHOTO_H):.1f} dB")
    ratio = lambda a, b: [x / y for x, y in zip(times[a], times[b])]
    decode_ms = statistics.median(times["djpeg"]) * 1000 / n
    paused = [o / (n * max(0.1, d / n)) for o, d in zip(times["ours pause100"], times["djpeg"])]
    # The same for the command alone (our process's own timing, without its
    # start-up, the folder's opening and its exit).
    paused_cmd = [c / 1000 / (n * max(0.1, d / n)) for c, d in zip(command["ours pause100"], times["djpeg"])]
    print("ratios (ours / peer, median [range] of paired runs; below 1: ours faster)")
    rows = [("ours / djpeg", ratio("ours", "djpeg")),
            ("ours / vips", ratio("ours", "vips")),
            ("ours / montage", ratio("ours", "montage")),
            ("ours / montage+size", ratio("ours", "montage+size")),
            ("pause100 / max(100 ms, djpeg)", paused),
            ("  the command alone", paused_cmd)]
    if BASELINE:
        rows += [("ours / baseline", ratio("ours", "baseline")),
                 ("pause100 / baseline p100", ratio("ours pause100", "baseline p100"))]
    for label, vals in rows:
        print(f"  {label:30} {fmt_ratio(vals)}")
    med = lambda v: statistics.median(v)
    if mp != "2":
        summary.append((f"{mp} MP: layout without pause <= 1.0 x bare decode",
                        med(ratio("ours", "djpeg")) <= 1.0, med(ratio("ours", "djpeg"))))
    summary.append((f"{mp} MP: with 100 ms pause <= 1.1 x max(100 ms, decode)", med(paused) <= 1.1, med(paused)))
    summary.append((f"{mp} MP:   the same, the command alone", med(paused_cmd) <= 1.1, med(paused_cmd)))
    summary.append((f"{mp} MP: ahead of vipsthumbnail + arrayjoin", med(ratio("ours", "vips")) < 1.0,
                    med(ratio("ours", "vips"))))
    summary.append((f"{mp} MP: ahead of montage -define jpeg:size", med(ratio("ours", "montage+size")) < 1.0,
                    med(ratio("ours", "montage+size"))))
    print()

if MEMORY:
    print("== peak resident memory, A4 600 dpi, 24 MP photos, pause 0 ==")
    peaks = {}
    programs = [("ours", BIN)] + ([("baseline", BASELINE)] if BASELINE else [])
    for count, folder in ((24, os.path.join(SETS, "24mp")), (96, os.path.join(SETS, "24mp-96"))):
        for name, program in programs:
            wall, cpu, mb, out = ours(program, folder, "A4", 0)()
            if name == "ours":
                peaks[count] = mb
            c, h = sheets_digest(folder)
            print(f"  {name:8} {count:3} photos: {mb:6.0f} MB peak, {wall * 1000 / count:7.1f} ms per photo, "
                  f"{c} sheets, sha256 {h}")
            shutil.rmtree(os.path.join(folder, OUT_DIR), ignore_errors=True)
    summary.append(("A4 24 photos of 24 MP: peak memory < 300 MB", peaks[24] < 300, peaks[24]))
    summary.append(("peak memory flat from 24 to 96 photos (within 10%)",
                    peaks[96] <= peaks[24] * 1.1, peaks[96] / peaks[24]))
    print()

    # Ten runs in one process: the resident memory idle before and after each
    # run, and each run's peak.
    print(f"== memory across {RUNS_IN_PROCESS} runs in one process, A4 600 dpi, 24 photos of 24 MP, pause 0 ==")
    folder = os.path.join(SETS, "24mp")
    shutil.rmtree(os.path.join(folder, OUT_DIR), ignore_errors=True)
    wall, cpu, mb, out = Timer([BIN, "--run", folder, "--paper", "A4", "--pause", "0",
                                "--runs", str(RUNS_IN_PROCESS)])()
    shutil.rmtree(os.path.join(folder, OUT_DIR), ignore_errors=True)
    if "result ok" not in out:
        sys.exit(f"our layout runs failed:\n{out}")
    runs = [dict(zip(l.split()[3::2], map(float, l.split()[4::2])))
            for l in out.splitlines() if l.startswith("memory_mb ")]
    times = [float(l.split()[1]) for l in out.splitlines() if l.startswith("command_ms ")]
    print(f"  {'run':>3} {'before MB':>10} {'after MB':>9} {'peak MB':>8} {'heap in use MB':>15} {'command ms':>11}")
    for k, (r, t) in enumerate(zip(runs, times), 1):
        print(f"  {k:3} {r['before']:10.1f} {r['after']:9.1f} {r['peak']:8.1f} {r['heap_in_use']:15.1f} {t:11.0f}")
    growth = max(r["after"] - r["before"] for r in runs)
    summary.append((f"each of {RUNS_IN_PROCESS} runs back within 30 MB of its level before (MB)", growth <= 30, growth))
    summary.append(("peak of the last run / peak of the first", runs[-1]["peak"] <= runs[0]["peak"] * 1.1,
                    runs[-1]["peak"] / runs[0]["peak"]))
    print()

print("== goals ==")
for label, ok, value in summary:
    print(f"  {label:58} {value:8.2f}  {goal(ok)}")
PY
