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

// Starts a thread to work beside the calling one. Linux tends to queue a new thread on the
// processor of the thread that made it, where it waits for that one to give the processor up (a
// few milliseconds when it does not, as a thread that goes on to work does not) while other
// processors stand idle. The new thread is kept off its maker's processor until it runs, so it
// starts on another; then it may run anywhere, as any thread.
std::thread startBeside(std::function<void()> work);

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
    // The calling thread starts on the first task at once; each helper starts the next one before
    // taking tasks, so that no thread spends more than one start on the others.
    std::vector<std::thread> helpers(threads > 0 ? threads - 1 : 0);
    std::function<void(std::size_t)> help = [&](std::size_t h) {
        if (h + 1 < helpers.size()) {
            try {
                helpers[h + 1] = startBeside([&help, h] { help(h + 1); });
            } catch (const std::system_error&) {
                // No more threads to be had: those there are do the rest.
            }
        }
        work();
    };
    if (!helpers.empty()) {
        try {
            helpers[0] = startBeside([&help] { help(0); });
        } catch (const std::system_error&) {
            // No thread to be had (a browser build without them): this one does it all.
        }
    }
    work();
    // A helper is joined only after the one that started it, so it is there to be joined.
    for (auto& t : helpers)
        if (t.joinable()) t.join();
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
