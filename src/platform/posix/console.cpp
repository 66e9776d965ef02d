#include "platform/console.h"

#include <csignal>

// A reader of standard output that has gone (slo convert ... | head -1)
// makes writes fail, which the command reports, instead of a signal that
// would stop a conversion halfway and throw its work away.
void prepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

bool writeStandardStream(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

bool aloneInConsole() { return false; }
