#include "support/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* openRegularFile(const char* path, const char* mode) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer; the type is
    // checked on what was opened, so nothing can be swapped in between.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info{};
    const int why = fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
    if (why) {
        ::close(fd);
        errno = why;
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, mode);
    if (!stream) {
        const int why = errno;
        ::close(fd);
        errno = why;
    }
    return stream;
}
