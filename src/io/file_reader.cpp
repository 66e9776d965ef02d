#include "io/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "log/message_log.h"

FileReader::~FileReader() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileReader::open(const char* path) {
    path_ = path;
    descriptor_ = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (descriptor_ < 0) {
        logError(std::string("can't open file '") + path + "'");
        return false;
    }
    if (S_ISREG(status.st_mode)) size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

std::size_t FileReader::read(char* buffer, std::size_t size) {
    if (descriptor_ < 0 || failed_) return 0;
    for (;;) {
        ssize_t got = ::read(descriptor_, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        failed_ = true;
        logError(std::string("Read error on file '") + path_ + "'");
        return 0;
    }
}

std::size_t FileReader::readFully(char* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        std::size_t got = read(buffer + total, size - total);
        if (got == 0) break;
        total += got;
    }
    return total;
}
