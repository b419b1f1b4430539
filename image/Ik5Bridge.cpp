// Loading the IK5 codec modules with dlopen and finding their entries.
#include "image/Ik5Bridge.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// The order of the modules is the order in which they are loaded and released, and each value
// indexes both kModuleFiles and g_modules.
enum Module { kCom, kFile, kScan, kPrint, kEffect, kModuleCount };

const char* const kModuleFiles[kModuleCount] = {
    "libIK5COM.so", "libIK5FILE.so", "libIK5SCAN.so", "libIK5PRINT.so", "libIK5EFFECT.so",
};

// The dlopen handle of each module, or null when that module is not loaded.
void* g_modules[kModuleCount] = {};
Ik5Entries g_entries;
// When empty, the modules are looked for in the folder of the running program.
std::string g_folderOverride;

std::string ProgramFolder()
{
    char buf[PATH_MAX];
    // readlink does not add a terminator, so the path is built from the returned length n. A
    // failed read falls back to "." (the working folder).
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<size_t>(n));
    // The folder is everything before the last slash. For example, "/opt/app/bin/tool" gives
    // "/opt/app/bin", and "/tool" gives "/" rather than an empty string.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

template <class Fn>
void Find(void* module, const char* name, Fn& slot)
{
    // A module that failed to load, or a name that dlsym does not find, leaves the slot null.
    slot = module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
}

void ClearSlots(Module m)
{
    // Only the com, file and effect modules own slots, so the scan and print modules have nothing
    // to clear.
    switch (m) {
    case kCom:
        g_entries.FreeMemory = nullptr;
        break;
    case kFile:
        g_entries.FileLoad = nullptr;
        g_entries.FileImageSize = nullptr;
        g_entries.FileLoadRows = nullptr;
        g_entries.JpegFileSave = nullptr;
        g_entries.BmpFileSave = nullptr;
        g_entries.PngFileSave = nullptr;
        g_entries.TiffFileSave = nullptr;
        break;
    case kEffect:
        g_entries.CreateImage = nullptr;
        break;
    default:
        break;
    }
}

}  // namespace

const Ik5Entries& Ik5() { return g_entries; }

std::string Ik5ModuleFolder() { return g_folderOverride.empty() ? ProgramFolder() : g_folderOverride; }

void SetIk5ModuleFolder(const std::string& folder) { g_folderOverride = folder; }

void LoadIK5Library()
{
    // The folder is fixed once, so all five modules come from the same place.
    const std::string folder = Ik5ModuleFolder();
    for (int i = 0; i < kModuleCount; ++i) {
        const Module m = static_cast<Module>(i);
        // The slots are emptied before the old handle is closed, so no entry points into a module
        // that has been unloaded.
        ClearSlots(m);
        if (g_modules[i]) {
            dlclose(g_modules[i]);
            g_modules[i] = nullptr;
        }
        const std::string path = folder + "/" + kModuleFiles[i];
        // RTLD_NOW makes unresolved symbols fail the dlopen itself. RTLD_LOCAL keeps this module's
        // symbols out of later lookups.
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        g_modules[i] = h;
        // A module that does not load keeps its slots empty, because they were cleared above.
        if (!h)
            continue;
        switch (m) {
        case kCom:
            Find(h, "IK5FreeMemory", g_entries.FreeMemory);
            break;
        case kFile:
            Find(h, "IK5FileLoad", g_entries.FileLoad);
            Find(h, "IK5FileImageSize", g_entries.FileImageSize);
            Find(h, "IK5FileLoadRows", g_entries.FileLoadRows);
            Find(h, "IK5JpegFileSave", g_entries.JpegFileSave);
            Find(h, "IK5BmpFileSave", g_entries.BmpFileSave);
            Find(h, "IK5PngFileSave", g_entries.PngFileSave);
            Find(h, "IK5TiffFileSave", g_entries.TiffFileSave);
            break;
        case kEffect:
            Find(h, "IK5CreateImage", g_entries.CreateImage);
            break;
        default:
            break;   // no entry of the scan and print modules is used
        }
    }
}

void FreeIK5Library()
{
    for (int i = 0; i < kModuleCount; ++i) {
        // As in LoadIK5Library, the slots are cleared before each dlclose.
        ClearSlots(static_cast<Module>(i));
        if (g_modules[i]) {
            dlclose(g_modules[i]);
            g_modules[i] = nullptr;
        }
    }
}
