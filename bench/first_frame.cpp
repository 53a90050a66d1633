// How long a program takes to show its first picture: starts the command given, watches the X
// screen (run it on an Xvfb started with -br, whose root is black) and prints the milliseconds from
// the start of the process to the first screen that is not all black. It measures any program the
// same way, so a game can be set beside others.
//
//   first_frame [--timeout SECONDS] COMMAND [ARGS...]
//
// Prints "<ms>" on success; exit status 1 with a message when the screen stays black, 2 on bad use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool anyColour(const XImage* image) {
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x)
            if ((row[x] & 0xFFFFFFu) != 0) return true;
    }
    return false;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 10;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--timeout") == 0) {
        timeout = std::atof(argv[first + 1]);
        first += 2;
    }
    if (first >= argc || timeout <= 0) {
        std::fprintf(stderr, "usage: first_frame [--timeout SECONDS] COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame: no X display (DISPLAY is \"%s\")\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (!XShmQueryExtension(display) || DefaultDepth(display, screen) < 24) {
        std::fprintf(stderr, "first_frame: the X server needs the shared-memory extension and a 24-bit screen\n");
        return 2;
    }
    XShmSegmentInfo shm{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    nullptr, &shm, width, height);
    shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    if (anyColour(image)) {
        std::fprintf(stderr, "first_frame: the screen is not black before the start (run Xvfb with -br, and nothing else on it)\n");
        return 2;
    }

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // What the program prints is not the stopwatch's to show.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "first_frame: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }
    double shown = -1;
    while (std::chrono::duration<double>(Clock::now() - start).count() < timeout) {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        const auto now = Clock::now();
        if (anyColour(image)) {
            shown = std::chrono::duration<double, std::milli>(now - start).count();
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "first_frame: %s ended before it showed anything\n", argv[first]);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    stop(child);
    // The screen goes black again before the next run starts.
    XShmDetach(display, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(display);
    if (shown < 0) {
        std::fprintf(stderr, "first_frame: %s showed nothing in %g s\n", argv[first], timeout);
        return 1;
    }
    std::printf("%.1f\n", shown);
    return 0;
}
