/*
 * Starts a thread that begins on another processor than its maker's, where the platform lets one
 * choose. The maker narrows the new thread's affinity while that thread waits on a flag, then
 * raises the flag; elsewhere, or with one usable processor, it starts a plain thread.
 */
#include "engine/run_together.h"

#include <memory>
#include <utility>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#define KESTRAVA_PLACES_THREADS 1
#endif

namespace engine {

std::thread startBeside(std::function<void()> work) {
#ifdef KESTRAVA_PLACES_THREADS
    cpu_set_t everywhere;
    const int here = sched_getcpu();
    if (here >= 0 && sched_getaffinity(0, sizeof everywhere, &everywhere) == 0 && CPU_ISSET(here, &everywhere) &&
        CPU_COUNT(&everywhere) > 1) {
        cpu_set_t elsewhere = everywhere;
        CPU_CLR(here, &elsewhere);
        // The new thread waits until it has been moved off this processor, then lets itself go
        // anywhere again.
        auto placed = std::make_shared<std::atomic<bool>>(false);
        std::thread t([placed, everywhere, work = std::move(work)] {
            placed->wait(false);
            pthread_setaffinity_np(pthread_self(), sizeof everywhere, &everywhere);
            work();
        });
        // Must come before the flag is raised: the thread widens its own mask on waking, and a
        // narrowing after that would last.
        pthread_setaffinity_np(t.native_handle(), sizeof elsewhere, &elsewhere);
        placed->store(true);
        placed->notify_one();
        return t;
    }
#endif
    return std::thread(std::move(work));
}

}  // namespace engine
