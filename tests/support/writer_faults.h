// Replacements for the safe writer's system calls that fail the way a disk
// can, and a scope that puts a set of calls in place while it lives.
#pragma once

#include <cstddef>

#include "io/safe_file_writer.h"

long failingWrite(int descriptor, const void* data, std::size_t size);  // no room left
int failingSync(int descriptor);
int closeThenFail(int descriptor);  // closes, then reports a failure
int failingRename(const char* from, const char* to);

class WriterCallsInUse {
public:
    explicit WriterCallsInUse(const WriterSystemCalls& calls) : calls_(calls) { setWriterSystemCalls(&calls_); }
    ~WriterCallsInUse() { setWriterSystemCalls(nullptr); }
    WriterCallsInUse(const WriterCallsInUse&) = delete;
    WriterCallsInUse& operator=(const WriterCallsInUse&) = delete;

private:
    WriterSystemCalls calls_;
};
