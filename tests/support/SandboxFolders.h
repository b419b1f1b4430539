#pragma once
// Folders in the test program's sandbox: one made by its name, and what a
// folder holds.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TestEnv.h"

// The sandbox folder of that name, made when missing.
inline std::string SandboxFolder(const std::string& name)
{
    const std::string dir = TestSandboxPath().toStdString() + "/" + name;
    ::mkdir(dir.c_str(), 0777);
    return dir;
}

// Every entry of a folder but . and .., in the order the folder gives them.
inline std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}
