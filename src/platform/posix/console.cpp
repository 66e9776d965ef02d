#include "platform/console.h"

#include <csignal>

// A reader of standard output that has gone (slo convert ... | head -1)
// makes writes fail, which the command reports, instead of a signal that
// would stop a conversion halfway and throw its work away.
void prepareConsole() { std::signal(SIGPIPE, SIG_IGN); }
