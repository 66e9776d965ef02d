/*
 * Spreads pieces of work over threads, the caller's own included, and counts the processors the
 * process may use. runSideBySide is the case of two pieces. An exception is kept in its piece's
 * slot and thrown on only after the threads are joined, since destroying a joinable thread would
 * end the program.
 */
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#endif

#include "platform/side_by_side.h"

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
    runInPieces(2, [&](unsigned piece) { piece == 0 ? first() : second(); });
}

void runInPieces(unsigned pieces, const std::function<void(unsigned)>& piece) {
    std::vector<std::exception_ptr> failed(pieces);
    std::vector<std::thread> beside;
    unsigned started = 0;
    const auto run = [&](unsigned at) {
        try {
            piece(at);
        } catch (...) {
            failed[at] = std::current_exception();
        }
    };
    try {
        beside.reserve(pieces);
        // Of 4 pieces, 0 to 2 get threads and the caller runs 3. If piece 1 gets no thread,
        // started stays 1 and the caller runs 1 to 3.
        for (; started + 1 < pieces; ++started) beside.emplace_back(run, started);
    } catch (const std::system_error&) {
        // no more threads to be had: the rest in turn on this one
    } catch (const std::bad_alloc&) {
        // nor the memory to start one: the same
    }
    for (unsigned at = started; at < pieces; ++at) run(at);
    for (std::thread& thread : beside) thread.join();
    for (const std::exception_ptr& failure : failed)
        if (failure) std::rethrow_exception(failure);
}

unsigned processorsAtHand() {
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
    unsigned count = 0;
    // Each round clears the lowest set bit: 1011, 1010, 1000, 0 counts 3.
    for (; process != 0; process &= process - 1) ++count;
    return count;
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
#endif
}
