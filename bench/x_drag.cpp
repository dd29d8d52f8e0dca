// SPDX-License-Identifier: GPL-3.0-or-later
// A drag through a real X server, sent by a separate client with XTEST and
// measured from outside: the button is pressed at a point of a window, the
// pointer then moves MOVES times, INTERVAL microseconds apart, one pixel
// along the diagonal and back (0 to 40 pixels from the press), and is
// released. The CPU time of the watched processes (every thread, from
// /proc/PID/task/*/schedstat) is taken from just before the press to the
// moment the first process has gone quiet after the release, so that the
// moves it still had queued are counted too.
//
// With --fit SCALE,LEFT,TOP first, X, Y and the moves are in the pixels of
// a layout shown scaled by SCALE with its corner at (LEFT, TOP) of the
// window, and each point goes to the window pixel nearest to it: every move
// then reaches the next layout pixel, as it does at the layout's own size.
//
// Usage: x_drag [--fit SCALE,LEFT,TOP] WINDOW X Y MOVES INTERVAL_US PID [PID...]
// Prints one line
//   moves=N cpu_ns=A,B,... slices=A,B,...
// with each process's CPU time and its number of times on a CPU (context
// switches) over the drag, in the order given. Exits 1 when the first
// process never went quiet.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <dirent.h>
#include <time.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Cpu {
    long long ns = 0;
    long long slices = 0;
};

// The CPU time and the times on a CPU of every thread of a process.
// Threads that ended before the reading are not counted.
Cpu ReadCpu(int pid) {
    Cpu total;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return total;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        long long ns = 0, waited = 0, slices = 0;
        if (in >> ns >> waited >> slices) {
            total.ns += ns;
            total.slices += slices;
        }
    }
    closedir(dir);
    return total;
}

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SleepUntil(long long ns) {
    const timespec t{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
    }
}

// Waits until the process has used less than 0.1 ms of CPU in each of
// three 20 ms spells in a row, at most `seconds`. Returns whether it did.
bool WaitQuiet(int pid, double seconds) {
    const long long deadline = NowNs() + (long long)(seconds * 1e9);
    long long last = ReadCpu(pid).ns;
    int calm = 0;
    while (NowNs() < deadline) {
        SleepUntil(NowNs() + 20000000LL);
        const long long now = ReadCpu(pid).ns;
        calm = now - last < 100000 ? calm + 1 : 0;
        last = now;
        if (calm == 3) return true;
    }
    return false;
}

}  // namespace

// How layout points lie in the window: the identity unless --fit is given.
struct Fit {
    double scale = 1, left = 0, top = 0;
    int X(double x) const { return int(std::lround(left + x * scale)); }
    int Y(double y) const { return int(std::lround(top + y * scale)); }
};

int main(int argc, char** argv) {
    Fit fit;
    if (argc > 2 && std::strcmp(argv[1], "--fit") == 0) {
        if (std::sscanf(argv[2], "%lf,%lf,%lf", &fit.scale, &fit.left, &fit.top) != 3 || !(fit.scale > 0)) {
            std::fprintf(stderr, "x_drag: --fit wants SCALE,LEFT,TOP\n");
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s [--fit SCALE,LEFT,TOP] WINDOW X Y MOVES INTERVAL_US PID [PID...]\n", argv[0]);
        return 2;
    }
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const int moves = std::atoi(argv[4]);
    const long long interval = std::atoll(argv[5]) * 1000LL;
    std::vector<int> pids;
    for (int i = 6; i < argc; ++i) pids.push_back(std::atoi(argv[i]));

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_drag: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "x_drag: the X server has no XTEST\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, root, 0, 0, &rootX, &rootY, &child)) {
        std::fprintf(stderr, "x_drag: window %s is not on this screen\n", argv[1]);
        return 1;
    }

    // To the press point, and let the program settle before the clock runs.
    XTestFakeMotionEvent(display, screen, rootX + fit.X(x), rootY + fit.Y(y), CurrentTime);
    XSync(display, False);
    if (!WaitQuiet(pids[0], 10)) {
        std::fprintf(stderr, "x_drag: the program did not go quiet before the drag\n");
        return 1;
    }

    std::vector<Cpu> before;
    for (int pid : pids) before.push_back(ReadCpu(pid));
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    long long next = NowNs();
    int offset = 0, direction = 1;
    for (int i = 0; i < moves; ++i) {
        next += interval;
        SleepUntil(next);
        offset += direction;
        if (offset == 40 || offset == 0) direction = -direction;
        XTestFakeMotionEvent(display, screen, rootX + fit.X(x + offset), rootY + fit.Y(y + offset), CurrentTime);
        XFlush(display);
    }
    SleepUntil(next + interval);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    const bool quiet = WaitQuiet(pids[0], 30);
    std::vector<Cpu> after;
    for (int pid : pids) after.push_back(ReadCpu(pid));
    XCloseDisplay(display);
    if (!quiet) {
        std::fprintf(stderr, "x_drag: the program did not go quiet after the drag\n");
        return 1;
    }

    std::printf("moves=%d cpu_ns=", moves);
    for (std::size_t i = 0; i < pids.size(); ++i)
        std::printf("%s%lld", i ? "," : "", after[i].ns - before[i].ns);
    std::printf(" slices=");
    for (std::size_t i = 0; i < pids.size(); ++i)
        std::printf("%s%lld", i ? "," : "", after[i].slices - before[i].slices);
    std::printf("\n");
    return 0;
}
