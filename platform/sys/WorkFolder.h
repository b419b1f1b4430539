#pragma once
// The program's private work folder for temporary files.
#include <string>

// $XDG_RUNTIME_DIR/<appTitle> when XDG_RUNTIME_DIR is set (an absolute
// path), else the private folder below.
std::string WorkFolderPath(const std::string& appTitle);

// The folder of the user's own that holds the lock and the socket of the
// running copy: $XDG_RUNTIME_DIR when set, else $XDG_CACHE_HOME/QuilloraStudio
// or ~/.cache/QuilloraStudio (the work folder then, too). Empty when none can
// be named.
std::string PrivateFolderPath();

// Creates the folder with mode 0700 when missing. Refuses (false, message in
// *error) a path that is a symbolic link, not a folder, or a folder belonging
// to another user; an existing folder of ours is narrowed to 0700.
bool PrepareWorkFolder(const std::string& path, std::string* error);
