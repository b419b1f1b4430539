#pragma once
// The frame of a benchmark program: headless, its own options, a private
// settings and work folder, the program started as a user starts it, and the
// run of the registered benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/VelmoraApp.h"
#include "image/Ik5Bridge.h"

namespace benchpic {

// The offscreen platform unless another is named.
inline void Headless()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// Takes "<name>=value" out of the arguments and gives the value (empty when
// it is not given), so the rest can go to the benchmark library.
inline std::string TakeOption(int& argc, char** argv, const char* name)
{
    const std::string key = std::string(name) + "=";
    std::string value;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], key.c_str(), key.size()) == 0)
            value = argv[i] + key.size();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

// Runs the registered benchmarks as the arguments ask; 1 when an argument is
// not the library's.
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Where a run's own files go: BENCH_DIR when it is set, else (when
// preferMemory) /dev/shm where it is writable, as the per-user runtime folder
// is a memory file system, else the temporary folder.
inline std::string RunFolder(bool preferMemory = false)
{
    if (const char* b = std::getenv("BENCH_DIR"); b && *b)
        return b;
    if (preferMemory && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path().string();
}

// The folder of a benchmark's generated photos: QUILLORA_BENCH_DIR when it is
// set, else `fallback`.
inline std::string DataFolder(const char* fallback)
{
    const char* env = std::getenv("QUILLORA_BENCH_DIR");
    return env && *env ? env : fallback;
}

// The settings and the work folder of this run only (XDG_CONFIG_HOME and a
// private XDG_RUNTIME_DIR in a new folder inside `base`), removed with the
// object: each run starts from the program's defaults and never touches the
// user's own. Made before the application object.
class Sandbox {
public:
    explicit Sandbox(const std::string& base)
    {
        std::filesystem::create_directories(base);
        std::string tmpl = base + "/quillora-bench-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            return;
        m_path = tmpl;
        const std::string config = m_path + "/config";
        const std::string runtime = m_path + "/runtime";
        std::filesystem::create_directories(config);
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~Sandbox()
    {
        if (!m_path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_path, ec);
        }
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    explicit operator bool() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The program started as a user starts it (document, main frame, both
// panes), after the application object; ended with the object.
class Program {
public:
    Program() : m_app(std::make_unique<CVelmoraApp>()), m_started(m_app->InitInstance()) {}
    ~Program()
    {
        if (m_started)
            m_app->ExitInstance();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    explicit operator bool() const { return m_started; }

private:
    std::unique_ptr<CVelmoraApp> m_app;
    bool m_started;
};

// A run of the program as a user starts it: headless, in a sandbox inside
// `base`, the application object, then the program; `prepare` runs between
// the two (to set what the program reads as it starts). All of it ends with
// the object, the program first.
class ProgramRun {
public:
    ProgramRun(int& argc, char** argv, const std::string& base, const std::function<void()>& prepare = {})
    {
        Headless();
        m_sandbox = std::make_unique<Sandbox>(base);
        if (!*m_sandbox)
            return;
        m_qapp = std::make_unique<QApplication>(argc, argv);
        if (prepare)
            prepare();
        m_program = std::make_unique<Program>();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    explicit operator bool() const { return m_program && *m_program; }
    // The sandbox folder.
    const std::string& Folder() const { return m_sandbox->Path(); }

private:
    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<QApplication> m_qapp;
    std::unique_ptr<Program> m_program;
};

// The image codec modules loaded while the object lives: image files are read
// and written through them.
class Codecs {
public:
    Codecs() { LoadIK5Library(); }
    ~Codecs() { FreeIK5Library(); }
    Codecs(const Codecs&) = delete;
    Codecs& operator=(const Codecs&) = delete;
};

}  // namespace benchpic
