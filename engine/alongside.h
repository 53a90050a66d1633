// Two independent pieces of work at once: one on a thread of its own, the other on the calling
// thread, or both on the calling thread, one after the other, where no thread can be had (a browser
// build without them). Failures come out as they would one after the other: the calling thread's
// first, then the other's.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace engine {

template <typename Side, typename Here>
void alongside(Side&& side, Here&& here) {
    std::exception_ptr sideFailure;
    auto runSide = [&] {
        try {
            side();
        } catch (...) {
            sideFailure = std::current_exception();
        }
    };
    std::thread worker;
    try {
        worker = std::thread(runSide);
    } catch (const std::system_error&) {
    }
    try {
        here();
    } catch (...) {
        if (worker.joinable()) worker.join();
        throw;
    }
    if (worker.joinable()) worker.join();
    else runSide();
    if (sideFailure) std::rethrow_exception(sideFailure);
}

}  // namespace engine
