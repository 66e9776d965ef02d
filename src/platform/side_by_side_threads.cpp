#include <exception>
#include <system_error>
#include <thread>

#include "platform/side_by_side.h"

void runSideBySide(const std::function<void()>& first, const std::function<void()>& second) {
    std::exception_ptr firstFailed;
    std::thread beside;
    try {
        beside = std::thread([&] {
            try {
                first();
            } catch (...) {
                firstFailed = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();  // no second thread to be had: in turn
        second();
        return;
    }
    std::exception_ptr secondFailed;
    try {
        second();
    } catch (...) {
        secondFailed = std::current_exception();
    }
    beside.join();
    if (firstFailed) std::rethrow_exception(firstFailed);
    if (secondFailed) std::rethrow_exception(secondFailed);
}
