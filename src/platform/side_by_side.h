// Pieces of work at once, on several processors, where the system can run
// more threads; one after the other where it cannot (the web page, or no
// thread to be had). Either way all have run when it returns, and an
// exception of any is thrown on in the caller, the first piece's first.
// The pieces must not write what another reads or writes.
#pragma once

#include <functional>

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second);

// piece(0) to piece(pieces - 1), each on a thread of its own but the last,
// which runs on the caller's.
void runInPieces(unsigned pieces, const std::function<void(unsigned)>& piece);

// The processors this process may run on (taskset, the job's affinity), at
// least 1; 1 where it has one thread only.
unsigned processorsAtHand();
