#pragma once
// Opening a file that must be a regular file. A name listed as a file can be
// swapped for a FIFO, which blocks the open until a writer comes, or for a
// link to a device, which never ends; both are refused instead.
#include <cstdio>

// A stream reading path (mode "r" or "rb"), or null with errno set: EINVAL
// when path names no regular file, else the open's own error.
std::FILE* openRegularFile(const char* path, const char* mode);
