// Where a program has one thread only (the web page's module).
#include "platform/side_by_side.h"

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
    first();
    second();
}

void runInPieces(unsigned pieces, const std::function<void(unsigned)>& piece) {
    for (unsigned at = 0; at < pieces; ++at) piece(at);
}

unsigned processorsAtHand() { return 1; }
