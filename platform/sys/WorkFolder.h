#pragma once
// The program's private work folder for temporary files.
#include <string>

// $XDG_RUNTIME_DIR/<appTitle> when XDG_RUNTIME_DIR is set, else
// /tmp/<appTitle>-<uid>.
std::string WorkFolderPath(const std::string& appTitle);

// Creates the folder with mode 0700 when missing. Refuses (false, message in
// *error) a path that is a symbolic link, not a folder, or a folder belonging
// to another user; an existing folder of ours is narrowed to 0700.
bool PrepareWorkFolder(const std::string& path, std::string* error);
