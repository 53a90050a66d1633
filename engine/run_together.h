// Pieces of work side by side, on a few threads at once: the game's data files are read so at
// start-up.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

// Runs every task once, up to `most` of them at a time: the calling thread takes tasks too, and
// where no thread can be had it runs them all, one after the other. The tasks are taken in their
// order, so the longest should come first. Returns each task's failure in its place (nullptr for a
// task that finished), for the caller to tell them in an order of its own.
inline std::vector<std::exception_ptr> runTogether(const std::vector<std::function<void()>>& tasks, unsigned most) {
    std::vector<std::exception_ptr> failures(tasks.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < tasks.size(); k = next++) {
            try {
                tasks[k]();
            } catch (...) {
                failures[k] = std::current_exception();
            }
        }
    };
    const auto threads = std::min<std::size_t>({std::max(std::thread::hardware_concurrency(), 1u), std::max(most, 1u), tasks.size()});
    // The calling thread starts on the first task at once; a helper starts the other helpers.
    std::vector<std::thread> helpers;
    std::thread first;
    if (threads > 1) {
        try {
            first = std::thread([&] {
                try {
                    helpers.reserve(threads - 2);
                    for (std::size_t t = 2; t < threads; ++t) helpers.emplace_back(work);
                } catch (...) {
                    // No more threads to be had: those there are do the rest.
                }
                work();
            });
        } catch (const std::system_error&) {
            // No thread to be had (a browser build without them): this one does it all.
        }
    }
    work();
    if (first.joinable()) first.join();
    for (auto& t : helpers) t.join();
    return failures;
}

// The end of a task that later tasks of the same list wait for: the task is taken before them, so
// the wait ends whatever threads there are (with none, the tasks run in order). Tells whether the
// task finished or failed.
class TaskEnd {
public:
    void set(bool finished) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
            finished_ = finished;
        }
        changed_.notify_all();
    }
    [[nodiscard]] bool wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return ended_; });
        return finished_;
    }
    // Runs `task`, then tells its end (a failure is thrown on, for its task's place).
    template <typename Task>
    void run(Task&& task) {
        try {
            task();
        } catch (...) {
            set(false);
            throw;
        }
        set(true);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ended_ = false, finished_ = false;
};

}  // namespace engine
