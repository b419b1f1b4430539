#pragma once
// Folders and files in the test program's sandbox: a folder made by its
// name, what a folder holds, whether a path exists, a file written whole.
#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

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

// Whether a file or folder is at the path.
inline bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// Writes the bytes as the whole file at the path; false when it cannot be
// opened for writing.
inline bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return true;
}
