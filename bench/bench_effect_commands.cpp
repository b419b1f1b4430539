// Every effect command of the editor on one photo, run as a user runs it:
// the command sent by its id through the command routing, its dialog
// answered OK at the settings it opens with (a colour dialog with the colour
// it offers), the picture restored before the next command. Each
// command is timed with the main progress bar live (the main frame is the
// progress sink and its bar 1186 is shown in the bottom dialog bar, so every
// step really paints it) and with the sink removed. Each preview dialog is
// opened by its command: the time from sending the command to its first
// painted preview (for a dialog whose preview check starts cleared, from
// the click that turns it on to the preview it paints), and the time of one
// repaint (preview routine and drawing into the statics) at the opening
// settings. Headless, the dialogs open on the offscreen platform with a
// screen of a full-HD desktop (see --screen), so those that size themselves
// from the desktop have the size they have on one. The photo is made here
// (BenchPicture.h's photo-like picture: smooth shapes, texture and sensor
// noise) unless a file is given. One table, with the goals marked:
//   - with the bar at most 1.1 x the time without it, plus 20 ms;
//   - no command above 1 s;
//   - a repaint at most 16 ms, the first painted preview at most 100 ms
//     after the command (after the check, where the preview starts off; a
//     preview whose first paint could not be timed misses).
//
//   bench_effect_commands [options]
//     --ids=LIST       ids or ranges, e.g. 32809,32822-32830 (default: all)
//     --image=WxH      size of the photo made here (default 4000x3000)
//     --image-file=F   open this picture (JPEG, BMP, PNG, TIFF) instead
//     --skip-bar       time only without the bar
//     --skip-preview   no preview pass
//     --skip-commands  only the preview pass
//     --runs=N         time each command N times per mode and open each
//                      preview dialog N times, keep the best (3)
//     --repaints=N     repaints timed per opening of a preview dialog,
//                      median kept (5)
//     --screen=WxH     desktop size the dialogs lay out for: headless, the
//                      offscreen platform's own screen (1920x1080 unless
//                      given); on a real display its screen, or with this
//                      option a desktop rectangle of that size set over it
//     --dump=DIR       write the input (in.ppm) and every command's result
//                      without the bar (ours_<id>.ppm) as binary PPM
//     --csv=FILE       the table as comma-separated values as well
//     --list           list the command ids and whether a handler exists
// BENCH_DIR: where the run's settings and work folder (snapshots) go
// (default /dev/shm when writable, as the per-user runtime folder is a
// memory file system, else /tmp).
//
// Order per command: one untimed run without the bar (when both modes are
// timed), then N times without the bar and with it, alternately; the best
// of each mode is kept. The preview dialogs are opened N times more (each
// command's dialogs cancelled), best first preview and best median repaint
// kept; before each opening the memory freed so far goes back to the system,
// so the memory an opening touches is new to the process, as in the first
// opening of a session.
// "dialog ms" is the part of the time without the bar spent until OK was
// pressed (the dialog's opening and first paint); the rest is the frame and
// the operations. "paints" counts the paint events of the main bar during
// the command with the bar live.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppIds.h"
#include "app/MainFrm.h"
#include "app/VelmoraDoc.h"
#include "bench/BenchMain.h"
#include "bench/BenchPicture.h"
#include "bench/BenchRepaint.h"
#include "dialogs/tone/EffectPreviewDlg.h"
#include "editing/EditorIds.h"
#include "image/QzImage.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Progress.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Ui.h"

namespace {

// ---- goals ------------------------------------------------------------------------

constexpr double kBarRatio = 1.1;
constexpr double kBarSlackMs = 20;
constexpr double kCommandMs = 1000;
constexpr double kRepaintMs = 16;
constexpr double kFirstPreviewMs = 100;

// ---- the effect commands ----------------------------------------------------------

// The ids the document's update handler of the effect commands serves...
constexpr std::pair<UINT, UINT> kEffectRanges[] = {
    {32803, 32803}, {32805, 32805}, {32807, 32807}, {32809, 32809}, {32818, 32820}, {32822, 32823},
    {32830, 32837}, {32842, 32842}, {32844, 32844}, {32853, 32853}, {32855, 32856}, {32858, 32864},
    {32866, 32875}, {32879, 32879}, {32909, 32914}, {32917, 32938}, {32940, 32948}, {32957, 32969},
    {32972, 32972}, {32981, 32994}, {32996, 32998}, {33000, 33022}, {33025, 33061},
};
// ...and the effects that are always enabled (the scratch-file and
// no-snapshot commands).
constexpr UINT kAlwaysEnabled[] = {32774, 32806, 32808, 32824, 32838, 32839, 32840, 32843, 32857, 32876, 32877};

// The command run once untimed before the others (the inversion: no dialog).
constexpr UINT ID_WARM_UP = 32832;

std::vector<UINT> AllEffectIds()
{
    std::vector<UINT> ids(std::begin(kAlwaysEnabled), std::end(kAlwaysEnabled));
    for (const auto& [first, last] : kEffectRanges)
        for (UINT id = first; id <= last; ++id)
            ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ---- clock ---------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// ---- driving the dialogs -------------------------------------------------------------

bool OkEnabled(CDialog& dlg)
{
    CWnd* ok = dlg.GetDlgItem(IDOK);
    return ok && ok->IsWindowEnabled();
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What one run of a command left behind.
struct RunResult {
    bool sent = false;          // a handler ran
    double ms = 0;              // the whole command
    double dialogMs = -1;       // until OK was pressed (-1: no dialog)
    std::vector<std::string> dialogs;
    bool stepRecorded = false;  // the history moved
    std::string name;           // history line or progress text
    std::vector<std::string> notes;
    int barPaints = 0;
};

void AddNote(std::vector<std::string>& notes, const std::string& n)
{
    if (std::find(notes.begin(), notes.end(), n) == notes.end())
        notes.push_back(n);
}

// The preview of one dialog opened by a command.
struct PreviewResult {
    std::string dialog;
    bool hasPreview = false;
    bool checkTurnedOn = false;  // the preview check starts cleared; turned on to time it
    bool checkNeededRepaint = false;  // turning it on painted no preview; a repaint was requested
    double firstMs = -1;         // command sent (or check turned on) -> first painted preview
    CSize shown;                 // the thumbnail static's size
    double repaintMs = -1;       // median of the repaints
    std::vector<std::string> notes;
};

struct Row {
    UINT id = 0;
    bool hasHandler = false;
    std::optional<RunResult> bar, noBar;
    std::vector<PreviewResult> previews;
};

class Bench {
public:
    Bench(CVelmoraDoc* doc, CMainFrame* frame) : m_doc(doc), m_frame(frame) {}

    bool Open(const std::string& path)
    {
        SetFileDialogHook([&](const FileDialogRequest&) -> std::optional<std::string> { return path; });
        const bool sent = SendCommand(ID_OPEN_BACKGROUND);
        SetFileDialogHook({});
        if (!sent || !m_doc->m_image || !m_doc->m_image->pixels)
            return false;
        CQzImage& im = *m_doc->m_image;
        m_width = im.width;
        m_height = im.height;
        m_name = im.name;
        m_original.assign(im.pixels, im.pixels + im.LayerSize());
        m_basePos = m_doc->m_history_pos;
        return true;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Back to the opened picture: the steps taken are undone (their files
    // are dropped by the next step), and the image object is replaced by a
    // fresh one holding the picture alone (no source copy, over layer or
    // mask left by the command).
    void Restore()
    {
        while (m_doc->m_history_pos > m_basePos && SendCommand(ID_UNDO)) {
        }
        auto fresh = std::make_unique<CQzImage>(m_width, m_height, 0, 0, 0);
        std::memcpy(fresh->pixels, m_original.data(), m_original.size());
        fresh->name = m_name;
        delete m_doc->m_image;
        m_doc->m_image = fresh.release();
        m_doc->m_composite_mode = 0;
        QCoreApplication::processEvents();
    }

    RunResult Run(UINT id, bool barLive)
    {
        RunResult r;
        ProgressSink* sink = GetProgressSink();
        SetProgressSink(barLive ? static_cast<ProgressSink*>(m_frame) : nullptr);
        const int posBefore = m_doc->m_history_pos;
        m_frame->SetProgressText("");
        PaintCounter counter;
        CProgressCtrl* bar = m_frame->GetProgressCtrl();
        if (bar && bar->m_hWnd)
            bar->m_hWnd->installEventFilter(&counter);
        Clock::time_point t0;
        SetModalDialogHook([&](CDialog& d) {
            r.dialogs.push_back(std::to_string(d.GetTemplateId()));
            AnswerOk(d, r.notes);
            r.dialogMs = MsSince(t0);
        });
        SetColorDialogHook([&](COLORREF initial) -> std::optional<COLORREF> {
            r.dialogs.push_back("colour");
            r.dialogMs = MsSince(t0);
            return initial;
        });
        SetFileDialogHook([&](const FileDialogRequest&) -> std::optional<std::string> {
            AddNote(r.notes, "file dialog cancelled");
            return std::nullopt;
        });
        SetMessageBoxAnswerer([&](const std::string& text, const std::string&, UINT) {
            AddNote(r.notes, "message: " + text);
            return IDOK;
        });
        QCoreApplication::processEvents();
        t0 = Clock::now();
        r.sent = SendCommand(id);
        r.ms = MsSince(t0);
        SetModalDialogHook({});
        SetColorDialogHook({});
        SetFileDialogHook({});
        SetMessageBoxAnswerer({});
        if (bar && bar->m_hWnd)
            bar->m_hWnd->removeEventFilter(&counter);
        r.barPaints = counter.paints;
        SetProgressSink(sink);
        r.stepRecorded = m_doc->m_history_pos != posBefore;
        // Line n of the history names snapshot n.
        const int pos = m_doc->m_history_pos;
        if (r.stepRecorded && pos >= 0 && pos < static_cast<int>(m_doc->m_history_lines.size()))
            r.name = m_doc->m_history_lines[static_cast<size_t>(pos)];
        if (r.name.empty())
            r.name = m_frame->m_wndDlgBar.GetDlgItemTextString(IDC_PROGRESS_TEXT);
        if (!r.sent)
            AddNote(r.notes, "not sent (disabled or no handler)");
        return r;
    }

    // Opens the command's dialogs and times their previews; every dialog is
    // cancelled, so the command changes nothing (the picture is restored
    // all the same).
    std::vector<PreviewResult> Previews(UINT id, int repaints)
    {
        std::vector<PreviewResult> out;
        Clock::time_point t0;
        SetModalDialogHook([&](CDialog& d) {
            PreviewResult p;
            p.dialog = std::to_string(d.GetTemplateId());
            auto* dlg = dynamic_cast<CEffectPreviewDlg*>(&d);
            if (dlg) {
                // The hook comes once the dialog is shown and painted; a
                // paint still pending is let through first.
                for (int i = 0; i < 20 && dlg->PreviewRuns() == 0; ++i) {
                    QCoreApplication::processEvents();
                    d.UpdateWindow();
                }
                if (dlg->PreviewRuns() > 0) {
                    p.firstMs = MsSince(t0);
                } else if (d.GetDlgItem(1192) && d.IsDlgButtonChecked(1192) == BST_UNCHECKED) {
                    // A preview that starts switched off: switched on, as
                    // a user who wants to see it does, and its first
                    // preview timed from that click.
                    p.checkTurnedOn = true;
                    const Clock::time_point t1 = Clock::now();
                    ClickDlgButton(&d, 1192);
                    for (int i = 0; i < 20 && dlg->PreviewRuns() == 0; ++i) {
                        QCoreApplication::processEvents();
                        d.UpdateWindow();
                    }
                    if (dlg->PreviewRuns() == 0) {
                        // The click alone painted nothing: a repaint asked
                        // for, as a slider's release asks for one, and the
                        // row says so.
                        p.checkNeededRepaint = true;
                        dlg->RequestRepaint();
                        QCoreApplication::processEvents();
                        d.UpdateWindow();
                    }
                    if (dlg->PreviewRuns() > 0)
                        p.firstMs = MsSince(t1);
                }
                p.hasPreview = dlg->PreviewRuns() > 0;
                const CRect thumb = dlg->ThumbnailRect();
                p.shown = CSize(thumb.Width(), thumb.Height());
                if (p.hasPreview && p.firstMs < 0)
                    AddNote(p.notes, "first preview not timed");
            }
            if (p.hasPreview) {
                std::vector<double> times;
                for (int i = 0; i < repaints; ++i) {
                    const int before = dlg->PreviewRuns();
                    const Clock::time_point t = Clock::now();
                    dlg->RequestRepaint();
                    QCoreApplication::processEvents();
                    d.UpdateWindow();
                    times.push_back(MsSince(t));
                    if (dlg->PreviewRuns() != before + 1)
                        AddNote(p.notes, "a repaint ran the preview " + std::to_string(dlg->PreviewRuns() - before) +
                                             " times");
                }
                std::sort(times.begin(), times.end());
                p.repaintMs = times[times.size() / 2];
            }
            out.push_back(p);
            d.EndDialog(IDCANCEL);
        });
        SetColorDialogHook([&](COLORREF) -> std::optional<COLORREF> { return std::nullopt; });
        SetFileDialogHook([&](const FileDialogRequest&) -> std::optional<std::string> { return std::nullopt; });
        SetMessageBoxAnswerer([&](const std::string&, const std::string&, UINT) { return IDOK; });
        QCoreApplication::processEvents();
        // The memory the last dialogs and the restored picture freed goes
        // back to the system: each opening pays for the bitmaps it touches,
        // as the first opening in a session does, rather than finding them
        // left over by chance.
        malloc_trim(0);
        t0 = Clock::now();
        SendCommand(id);
        SetModalDialogHook({});
        SetColorDialogHook({});
        SetFileDialogHook({});
        SetMessageBoxAnswerer({});
        return out;
    }

private:
    // OK at the opening settings. Two dialogs open with OK disabled until a
    // size is typed: the scale dialog gets its own width typed again (the
    // same size), the clean-shrink dialog half the width (it takes only a
    // smaller size; its aspect check gives the height).
    void AnswerOk(CDialog& d, std::vector<std::string>& notes)
    {
        const UINT tpl = d.GetTemplateId();
        if (!OkEnabled(d) && tpl == 193) {
            benchpic::TypeInto(d, 1218, d.GetDlgItemTextString(1218));
            AddNote(notes, "width typed again");
        } else if (!OkEnabled(d) && tpl == 196) {
            benchpic::TypeInto(d, 1218, std::to_string(m_width / 2));
            AddNote(notes, "half width typed");
        }
        if (!OkEnabled(d)) {
            AddNote(notes, "OK disabled in " + std::to_string(tpl) + ": cancelled");
            d.EndDialog(IDCANCEL);
            return;
        }
        ClickDlgButton(&d, IDOK);
        if (d.IsModalRunning()) {
            AddNote(notes, "OK refused in " + std::to_string(tpl) + ": cancelled");
            d.EndDialog(IDCANCEL);
        }
    }

    CVelmoraDoc* m_doc;
    CMainFrame* m_frame;
    int m_width = 0, m_height = 0;
    std::string m_name;
    std::vector<BYTE> m_original;
    int m_basePos = 0;
};

// ---- options ---------------------------------------------------------------------------

struct Options {
    std::vector<UINT> ids;
    int width = benchpic::kW, height = benchpic::kH;
    std::string imageFile;
    bool bar = true, preview = true, commands = true, list = false;
    int runs = 3, repaints = 5;
    int screenW = 0, screenH = 0;
    std::string dump, csv;
};

bool ParseSize(const std::string& s, int& w, int& h)
{
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

bool ParseIds(const std::string& s, std::vector<UINT>& ids)
{
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, ',')) {
        unsigned a = 0, b = 0;
        if (std::sscanf(part.c_str(), "%u-%u", &a, &b) == 2) {
            for (unsigned id = a; id <= b; ++id)
                ids.push_back(id);
        } else if (std::sscanf(part.c_str(), "%u", &a) == 1) {
            ids.push_back(a);
        } else {
            return false;
        }
    }
    return true;
}

bool Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](const char* key) -> std::optional<std::string> {
            const std::string k = std::string(key) + "=";
            if (a.rfind(k, 0) == 0)
                return a.substr(k.size());
            return std::nullopt;
        };
        if (auto v = value("--ids")) {
            if (!ParseIds(*v, o.ids))
                return false;
        } else if (auto v = value("--image")) {
            if (!ParseSize(*v, o.width, o.height))
                return false;
        } else if (auto v = value("--image-file")) {
            o.imageFile = *v;
        } else if (auto v = value("--screen")) {
            if (!ParseSize(*v, o.screenW, o.screenH))
                return false;
        } else if (auto v = value("--runs")) {
            o.runs = std::max(1, std::atoi(v->c_str()));
        } else if (auto v = value("--repaints")) {
            o.repaints = std::max(1, std::atoi(v->c_str()));
        } else if (auto v = value("--dump")) {
            o.dump = *v;
        } else if (auto v = value("--csv")) {
            o.csv = *v;
        } else if (a == "--skip-bar") {
            o.bar = false;
        } else if (a == "--skip-preview") {
            o.preview = false;
        } else if (a == "--skip-commands") {
            o.commands = false;
        } else if (a == "--list") {
            o.list = true;
        } else {
            return false;
        }
    }
    return true;
}

// ---- the table -------------------------------------------------------------------------------

std::string Ms(double v)
{
    if (v < 0)
        return "-";
    char b[32];
    std::snprintf(b, sizeof b, v < 100 ? "%.1f" : "%.0f", v);
    return b;
}

std::string Join(const std::vector<std::string>& v, const char* sep)
{
    std::string s;
    for (const std::string& x : v)
        s += (s.empty() ? "" : sep) + x;
    return s;
}

struct Totals {
    int commands = 0, barMet = 0, barMissed = 0, secMet = 0, secMissed = 0;
    int previews = 0, previewMet = 0, previewMissed = 0;
    double barMs = 0, noBarMs = 0;
};

// A preview dialog's marker: both goals, or which one is missed.
std::string PreviewMark(const PreviewResult& p)
{
    if (!p.hasPreview)
        return "-";
    const bool repaint = p.repaintMs <= kRepaintMs;
    const bool first = p.firstMs >= 0 && p.firstMs <= kFirstPreviewMs;
    if (repaint && first)
        return "ok";
    return std::string(repaint ? "" : "MISS-repaint") + (!repaint && !first ? "," : "") + (first ? "" : "MISS-first");
}

// A static's size as WxH, "-" when there is none.
std::string SizeText(CSize s)
{
    return s.cx > 0 && s.cy > 0 ? std::to_string(s.cx) + "x" + std::to_string(s.cy) : "-";
}

// A preview's own notes, the way its first preview was timed first.
std::vector<std::string> PreviewNotes(const PreviewResult& p)
{
    std::vector<std::string> notes;
    if (!p.hasPreview)
        notes.push_back("no preview");
    else if (p.checkTurnedOn)
        notes.push_back(p.checkNeededRepaint ? "first preview timed from the preview check turned on and a "
                                               "repaint requested (the check paints none by itself)"
                                             : "first preview timed from the preview check turned on");
    for (const std::string& n : p.notes)
        AddNote(notes, n);
    return notes;
}

void PrintTable(const std::vector<Row>& rows, int w, int h, const std::string& desktop, FILE* csv)
{
    std::printf("\n%d x %d picture, %s; goals: with bar <= %.1fx without + %.0f ms; every command <= %.0f ms; "
                "repaint <= %.0f ms; first painted preview <= %.0f ms after the command (after the preview check "
                "is turned on, where it starts off)\n",
                w, h, desktop.c_str(), kBarRatio, kBarSlackMs, kCommandMs, kRepaintMs, kFirstPreviewMs);
    std::printf("%5s  %-11s %9s %9s %6s %-5s %7s %-5s %7s %8s %8s %9s %-9s  %s\n", "id", "dialog", "bar ms",
                "nobar ms", "ratio", "bar", "dlg ms", "<=1s", "paints", "repaint", "first", "thumb", "preview",
                "name; notes");
    if (csv)
        std::fprintf(csv, "id,dialog,bar_ms,nobar_ms,ratio,bar_goal,dialog_ms,second_goal,bar_paints,repaint_ms,"
                          "first_ms,thumbnail,preview_goal,name,notes\n");
    Totals t;
    for (const Row& r : rows) {
        std::vector<std::string> notes;
        if (!r.hasHandler)
            notes.push_back("no handler");
        std::string dialog = "-", name;
        double barMs = -1, noBarMs = -1, dialogMs = -1, ratio = -1;
        std::string barMark = "-", secMark = "-", paints = "-";
        if (r.noBar) {
            noBarMs = r.noBar->ms;
            dialogMs = r.noBar->dialogMs;
            if (!r.noBar->dialogs.empty())
                dialog = Join(r.noBar->dialogs, "+");
            name = r.noBar->name;
            for (const std::string& n : r.noBar->notes)
                AddNote(notes, n);
            if (r.noBar->sent && !r.noBar->stepRecorded)
                AddNote(notes, "no history step");
            ++t.commands;
            t.noBarMs += noBarMs;
            const bool sec = (r.bar ? std::max(r.bar->ms, noBarMs) : noBarMs) <= kCommandMs;
            secMark = sec ? "ok" : "MISS";
            ++(sec ? t.secMet : t.secMissed);
        }
        if (r.bar) {
            barMs = r.bar->ms;
            paints = std::to_string(r.bar->barPaints);
            if (name.empty())
                name = r.bar->name;
            if (dialog == "-" && !r.bar->dialogs.empty())
                dialog = Join(r.bar->dialogs, "+");
            for (const std::string& n : r.bar->notes)
                AddNote(notes, n);
            t.barMs += barMs;
            if (r.noBar) {
                ratio = barMs / std::max(noBarMs, 0.001);
                const bool met = barMs <= kBarRatio * noBarMs + kBarSlackMs;
                barMark = met ? "ok" : "MISS";
                ++(met ? t.barMet : t.barMissed);
            }
        }
        // The preview columns: the first preview dialog of the command on
        // this line, any further one on lines of its own.
        const std::vector<PreviewResult>& previews = r.previews;
        for (const PreviewResult& p : previews) {
            if (!p.hasPreview)
                continue;
            ++t.previews;
            ++(PreviewMark(p) == "ok" ? t.previewMet : t.previewMissed);
        }
        if (dialog == "-" && !previews.empty()) {
            std::vector<std::string> ds;
            for (const PreviewResult& p : previews)
                ds.push_back(p.dialog);
            dialog = Join(ds, "+");
        }
        const PreviewResult none;
        const PreviewResult& p0 = previews.empty() ? none : previews.front();
        if (!previews.empty())
            for (const std::string& n : PreviewNotes(p0))
                AddNote(notes, n);
        const std::string ratioText = ratio < 0 ? "-" : [&] {
            char b[16];
            std::snprintf(b, sizeof b, "%.2f", ratio);
            return std::string(b);
        }();
        const std::string nameAndNotes = (name.empty() ? "(none)" : name) + (notes.empty() ? "" : "; " + Join(notes, "; "));
        std::printf("%5u  %-11s %9s %9s %6s %-5s %7s %-5s %7s %8s %8s %9s %-9s  %s\n", r.id, dialog.c_str(),
                    Ms(barMs).c_str(), Ms(noBarMs).c_str(), ratioText.c_str(), barMark.c_str(), Ms(dialogMs).c_str(),
                    secMark.c_str(), paints.c_str(), Ms(p0.repaintMs).c_str(), Ms(p0.firstMs).c_str(),
                    SizeText(p0.shown).c_str(), PreviewMark(p0).c_str(), nameAndNotes.c_str());
        if (csv) {
            // Quotes inside a quoted field are doubled.
            const auto quoted = [](const std::string& v) {
                std::string q;
                for (const char c : v)
                    q += c == '"' ? std::string(2, c) : std::string(1, c);
                return q;
            };
            std::fprintf(csv, "%u,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,\"%s\",\"%s\"\n", r.id, dialog.c_str(),
                         Ms(barMs).c_str(), Ms(noBarMs).c_str(), ratioText.c_str(), barMark.c_str(), Ms(dialogMs).c_str(),
                         secMark.c_str(), paints.c_str(), Ms(p0.repaintMs).c_str(), Ms(p0.firstMs).c_str(),
                         SizeText(p0.shown).c_str(), PreviewMark(p0).c_str(), quoted(name).c_str(),
                         quoted(Join(notes, "; ")).c_str());
        }
        for (size_t i = 1; i < previews.size(); ++i) {
            const PreviewResult& p = previews[i];
            std::printf("%5s  %-11s %9s %9s %6s %-5s %7s %-5s %7s %8s %8s %9s %-9s  %s\n", "", p.dialog.c_str(), "", "",
                        "", "", "", "", "", Ms(p.repaintMs).c_str(), Ms(p.firstMs).c_str(), SizeText(p.shown).c_str(),
                        PreviewMark(p).c_str(), Join(PreviewNotes(p), "; ").c_str());
        }
    }
    std::printf("\n");
    if (t.commands)
        std::printf("commands: %d; without the bar %.1f s in all; <= 1 s: %d met, %d missed\n", t.commands,
                    t.noBarMs / 1000, t.secMet, t.secMissed);
    if (t.barMet + t.barMissed)
        std::printf("with the bar: %.1f s in all; bar goal: %d met, %d missed\n", t.barMs / 1000, t.barMet, t.barMissed);
    if (t.previews)
        std::printf("preview dialogs: %d; goals: %d met, %d missed\n", t.previews, t.previewMet, t.previewMissed);
}

// ---- the desktop ----------------------------------------------------------------------------

// The offscreen platform's configuration: one screen of w x h at 96 dpi, in
// a file of its own, removed once the platform has read it (or with the
// object).
class ScreenFile {
public:
    ScreenFile() = default;
    ScreenFile(const ScreenFile&) = delete;
    ScreenFile& operator=(const ScreenFile&) = delete;
    ~ScreenFile() { Remove(); }

    bool Write(const std::string& folder, int w, int h)
    {
        std::string path = folder + "/quillora-bench-screen-XXXXXX.json";
        const int fd = mkstemps(path.data(), 5);
        if (fd < 0)
            return false;
        m_path = path;
        const std::string json = "{\"screens\":[{\"name\":\"bench\",\"x\":0,\"y\":0,\"width\":" + std::to_string(w) +
                                 ",\"height\":" + std::to_string(h) +
                                 ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n";
        const bool written = write(fd, json.data(), json.size()) == static_cast<ssize_t>(json.size());
        close(fd);
        if (!written)
            Remove();
        return written;
    }
    void Remove()
    {
        if (!m_path.empty())
            std::filesystem::remove(m_path);
        m_path.clear();
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The desktop the dialogs lay out for, as the table's heading tells it.
// Where Qt's screen is not the size asked for (a platform that takes no
// screen size, with --screen or headless), the desktop rectangle is set to
// that size over it, and the heading says so.
std::string DescribeDesktop(CSize wanted, bool asked)
{
    const QString platform = QGuiApplication::platformName();
    CRect desk;
    GetDesktopWindowRect(&desk);
    const std::string qtScreen = std::to_string(desk.Width()) + " x " + std::to_string(desk.Height());
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    if ((asked || headless) && (desk.Width() != wanted.cx || desk.Height() != wanted.cy)) {
        const CRect r(0, 0, wanted.cx, wanted.cy);
        SetDesktopWindowRectForTesting(&r);
        return "desktop " + std::to_string(wanted.cx) + " x " + std::to_string(wanted.cy) + " set over the " +
               platform.toStdString() + " screen of " + qtScreen;
    }
    return "desktop " + qtScreen + " (the " + platform.toStdString() + " screen)";
}

int RunAll(const Options& o, const std::string& sandbox, const std::string& desktop)
{
    CVelmoraDoc* doc = g_pDoc;
    CMainFrame* frame = g_pMainFrame;
    if (!doc || !frame) {
        std::fprintf(stderr, "the program's shell did not start\n");
        return 1;
    }
    Bench bench(doc, frame);
    // A picture given on the command line is only read; the one made here
    // is removed once it is open.
    std::string path = o.imageFile;
    const bool made = path.empty();
    if (made) {
        path = sandbox + "/photo.bmp";
        benchpic::WriteBmp(path, o.width, o.height, benchpic::PhotoRows(o.width, o.height));
    }
    const bool opened = bench.Open(path);
    if (made)
        std::filesystem::remove(path);
    if (!opened) {
        std::fprintf(stderr, "could not open %s\n", path.c_str());
        return 1;
    }

    const std::vector<UINT> ids = o.ids.empty() ? AllEffectIds() : o.ids;
    if (o.list) {
        for (UINT id : ids) {
            const CommandState s = QueryCommandState(id);
            std::printf("%u %s%s\n", id, s.hasHandler ? "handler" : "NO HANDLER", s.enabled ? ", enabled" : "");
        }
        return 0;
    }
    if (!o.dump.empty()) {
        std::filesystem::create_directories(o.dump);
        bench.Restore();
        benchpic::WritePpm(o.dump + "/in.ppm", *doc->m_image, doc->m_image->pixels);
    }
    std::fprintf(stderr, "%d x %d, %zu commands%s%s\n", bench.Width(), bench.Height(), ids.size(),
                 o.bar ? "" : ", without the bar only", o.preview ? "" : ", no previews");

    // One command untimed first, so what the first command of a run pays
    // once (the row threads starting, fonts) lands on no row.
    bench.Restore();
    bench.Run(ID_WARM_UP, false);

    std::vector<Row> rows;
    for (UINT id : ids) {
        Row row;
        row.id = id;
        bench.Restore();
        row.hasHandler = QueryCommandState(id).hasHandler;
        const Clock::time_point start = Clock::now();
        if (o.commands) {
            const auto keepBest = [](std::optional<RunResult>& best, RunResult r) {
                if (!best || r.ms < best->ms)
                    best = std::move(r);
            };
            // With both modes timed, one run first that counts for neither,
            // so what a command pays at its first use (its dialog's
            // template, a table built once) lands on neither side.
            if (o.bar) {
                bench.Restore();
                bench.Run(id, false);
            }
            for (int i = 0; i < o.runs; ++i) {
                bench.Restore();
                RunResult r = bench.Run(id, false);
                if (!o.dump.empty() && i == 0 && doc->m_image && doc->m_image->pixels)
                    benchpic::WritePpm(o.dump + "/ours_" + std::to_string(id) + ".ppm", *doc->m_image,
                                       doc->m_image->pixels);
                keepBest(row.noBar, std::move(r));
                if (o.bar) {
                    bench.Restore();
                    keepBest(row.bar, bench.Run(id, true));
                }
            }
        }
        if (o.preview) {
            // The best of the runs for each dialog.
            for (int i = 0; i < o.runs; ++i) {
                bench.Restore();
                std::vector<PreviewResult> pass = bench.Previews(id, o.repaints);
                if (i == 0 || pass.size() != row.previews.size()) {
                    row.previews = std::move(pass);
                    continue;
                }
                for (size_t k = 0; k < pass.size(); ++k) {
                    PreviewResult& best = row.previews[k];
                    const auto lower = [](double& keep, double v) {
                        if (v >= 0 && (keep < 0 || v < keep))
                            keep = v;
                    };
                    lower(best.firstMs, pass[k].firstMs);
                    lower(best.repaintMs, pass[k].repaintMs);
                    for (const std::string& n : pass[k].notes)
                        AddNote(best.notes, n);
                }
            }
        }
        std::fprintf(stderr, "  %u: %.1f s\n", id, MsSince(start) / 1000);
        rows.push_back(std::move(row));
    }
    bench.Restore();

    FILE* csv = o.csv.empty() ? nullptr : std::fopen(o.csv.c_str(), "w");
    PrintTable(rows, bench.Width(), bench.Height(), desktop, csv);
    if (csv)
        std::fclose(csv);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s [--ids=LIST] [--image=WxH | --image-file=F] [--skip-bar] [--skip-preview] "
                             "[--skip-commands] [--runs=N] [--repaints=N] [--screen=WxH] [--dump=DIR] [--csv=FILE] "
                             "[--list]\n", argv[0]);
        return 2;
    }
    // Headless, Qt's own screen is the desktop of the size asked for, as a
    // real one is: the offscreen platform reads it from a file as it starts.
    const CSize screen(o.screenW > 0 ? o.screenW : 1920, o.screenH > 0 ? o.screenH : 1080);
    benchpic::Headless();
    ScreenFile screenFile;
    if (std::string(std::getenv("QT_QPA_PLATFORM")) == "offscreen" &&
        screenFile.Write(benchpic::RunFolder(true), screen.cx, screen.cy))
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile.Path()).c_str(), 1);
    // Settings and work folder of this run only, in memory where possible.
    std::string desktop;
    benchpic::ProgramRun run(argc, argv, benchpic::RunFolder(true), [&] {
        screenFile.Remove();
        desktop = DescribeDesktop(screen, o.screenW > 0);
    });
    if (!run)
        return 1;
    QCoreApplication::processEvents();
    const int rc = RunAll(o, run.Folder(), desktop);
    if (g_pMainFrame)
        g_pMainFrame->SendMessage(WM_CLOSE);
    QCoreApplication::processEvents();
    return rc;
}
