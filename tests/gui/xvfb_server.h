// A virtual X display of the test program's own, so that the window tests
// run the same on a desktop, over ssh and in CI.
#pragma once

#include <sys/types.h>

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb on a free display and points DISPLAY at it.
    bool start();

private:
    pid_t pid_ = -1;
};
