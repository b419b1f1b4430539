#pragma once
// Opening a file for reading only when it is a regular file. A FIFO, a
// device (also through a link, such as a link to /dev/zero), a socket or a
// folder fails at once instead of blocking or reading forever.
//
// Plain system calls only (no Qt): the codec modules build this file in.
#include <cstdio>
#include <string>

// A read-only descriptor (close-on-exec, blocking reads), or -1 with errno
// set (EISDIR for a folder, EINVAL for any other file that is not regular).
int OpenRegularFile(const std::string& path);

// The same as a stdio stream opened "rb"; null with errno set.
std::FILE* OpenRegularFileStream(const std::string& path);

// True when the open descriptor is a regular file; errno set otherwise.
bool IsRegularFd(int fd);
