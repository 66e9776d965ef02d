#include "writer_faults.h"

#include <cerrno>

long failingWrite(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

int failingSync(int) {
    errno = EIO;
    return -1;
}

int closeThenFail(int descriptor) {
    realWriterSystemCalls().close(descriptor);
    errno = EIO;
    return -1;
}

int failingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}
