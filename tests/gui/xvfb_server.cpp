/*
 * Forks a child that becomes Xvfb, learns its display number through a pipe and exports it as
 * DISPLAY; the destructor ends and reaps that child. pid_ links the two: without a successful fork
 * it stays negative and the destructor does nothing.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

bool XvfbServer::start() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        // Xvfb picks a free display itself and writes its number to the pipe,
        // so parallel test processes never race for one.
        ::close(pipeEnds[0]);
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        std::string fd = std::to_string(pipeEnds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // Reading stops at the newline, or at end of file if the child exits without a number; the
    // latter needs the parent's own write end closed first. "99\n" gives ":99".
    std::string number;
    char c;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(pipeEnds[0]);
    if (number.empty()) {
        std::fputs("gui tests: Xvfb did not start (is it installed? scripts/setup.sh installs it)\n", stderr);
        return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}
