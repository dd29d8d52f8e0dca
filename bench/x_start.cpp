// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and times it to its first window mapped on the X
// server, watching the server's events instead of polling it: the root
// window's structure events are selected before the program is started,
// and the clock stops at the first MapNotify of a top-level window whose
// _NET_WM_PID is the program's. Once mapped, the program is given SETTLE
// milliseconds, its peak resident memory (VmHWM) is read, and it is ended.
// The CPU time the program used up to the map (every thread, from
// /proc/PID/task/*/schedstat) is read at the map too: unlike the time on
// the clock, it hardly grows when other work keeps the machine busy.
//
// Usage: x_start SETTLE_MS PROGRAM [ARG...]
// Prints "MICROSECONDS VMHWM_KB CPU_MICROSECONDS". Exits 1 when the program
// ends or shows no window within 20 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long long NowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// The _NET_WM_PID of a window, or -1.
long WindowPid(Display* d, Window w, Atom netWmPid) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

long PeakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (in >> key) {
        if (key == "VmHWM:") {
            in >> value;
            break;
        }
        in.ignore(1 << 16, '\n');
    }
    return value;
}

// The CPU time of every thread of a process, in microseconds.
long long CpuUs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long ns = 0;
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        long long t = 0;
        if (in >> t) ns += t;
    }
    closedir(dir);
    return ns / 1000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x_start: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    const Atom netWmPid = XInternAtom(d, "_NET_WM_PID", False);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const long long start = NowUs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    if (pid < 0) {
        std::perror("x_start: fork");
        return 1;
    }

    long long mapped = -1, cpu = -1;
    const long long deadline = start + 20000000LL;
    while (mapped < 0 && NowUs() < deadline) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect &&
                WindowPid(d, e.xmap.window, netWmPid) == pid) {
                mapped = NowUs();
                cpu = CpuUs(pid);
                break;
            }
        }
        if (mapped >= 0) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "x_start: %s ended before its window showed\n", argv[2]);
            return 1;
        }
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 10);
    }
    if (mapped < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "x_start: %s showed no window\n", argv[2]);
        return 1;
    }
    usleep(useconds_t(settleMs) * 1000);
    const long hwm = PeakKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    std::printf("%lld %ld %lld\n", mapped - start, hwm, cpu);
    return 0;
}
