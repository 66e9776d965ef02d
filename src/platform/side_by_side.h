// Two pieces of work at once, on two processors, where the system can run
// a second thread; one after the other where it cannot (the web page, or no
// thread to be had). Either way both have run when it returns, and an
// exception of either is thrown on in the caller, the first one's first.
// The two must not write what the other reads or writes.
#pragma once

#include <functional>

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second);
