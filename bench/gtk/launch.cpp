// The Linux start-up benchmark's launcher: starts a program in a process
// group of its own and waits until a top-level window whose title starts
// with a given text is mapped and viewable; then prints one line, the
// program's process id, the time from just before the exec in milliseconds
// (CLOCK_MONOTONIC) and the window's id, and keeps the program running until
// the launcher gets SIGTERM, SIGINT or SIGHUP, when it stops the program and
// reaps everything the program started. The program's standard output is the
// launcher's.
//
//   bench_launch TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
//   bench_launch --now      prints CLOCK_MONOTONIC in milliseconds
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using Connection = std::unique_ptr<Display, DisplayCloser>;

// A started program, stopped with its process group when it goes unless
// it has ended by itself. The launcher is the subreaper of the program's
// processes: whatever the program started is reaped here too.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ > 0) {
            kill(-pid_, SIGTERM);
            if (!WaitFor(pid_, 3000)) {
                kill(-pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        // Orphans of the program (its helpers) came to us: reap them.
        const double until = NowMs() + 3000;
        while (waitpid(-1, nullptr, WNOHANG) >= 0 && NowMs() < until)
            usleep(20000);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool Ended() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_)
            pid_ = 0;
        return pid_ == 0;
    }

  private:
    static bool WaitFor(pid_t pid, double ms) {
        const double until = NowMs() + ms;
        while (NowMs() < until) {
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return true;
            usleep(20000);
        }
        return false;
    }

    pid_t pid_;
};

// Windows go away while they are looked at: errors about them are no faults.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string Title(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == utf8 && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

bool Shown(Display* display, Window window, const std::string& title) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable && Title(display, window).rfind(title, 0) == 0;
}

// Waits until the window shows; returns it, or None when the program ended,
// the time ran out or the launcher was told to stop.
Window WaitForWindow(Display* display, Child& child, const std::string& title, double start,
                     double timeoutMs, const sigset_t& stops) {
    const Window root = DefaultRootWindow(display);
    std::vector<Window> watched;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                // Watched before it is looked at: a map between the two is not missed.
                const Window window = event.xcreatewindow.window;
                XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
                watched.push_back(window);
            } else if (event.type != MapNotify && event.type != PropertyNotify) {
                continue;
            }
            for (Window window : watched) {
                if (Shown(display, window, title))
                    return window;
            }
        }
        if (child.Ended()) {
            std::fprintf(stderr, "bench_launch: the program ended before its window showed\n");
            return None;
        }
        if (NowMs() - start > timeoutMs) {
            std::fprintf(stderr, "bench_launch: no window \"%s\" in time\n", title.c_str());
            return None;
        }
        const timespec now{0, 0};
        if (sigtimedwait(&stops, nullptr, &now) > 0 || errno == EINTR)
            return None;
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--now") == 0) {
        std::printf("%.3f\n", NowMs());
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]\n"
                     "       %s --now\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const double timeoutMs = std::atof(argv[2]) * 1000.0;

    Connection display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "bench_launch: no display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    // New top-level windows, and the frames a window manager maps.
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    XSync(display.get(), False);

    // The signals that stop the launcher are taken with sigwait; the program
    // gets the mask it would have had.
    sigset_t stops, old;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, &old);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_launch: fork");
        return 1;
    }
    if (pid == 0) {
        sigprocmask(SIG_SETMASK, &old, nullptr);
        setpgid(0, 0);
        execvp(argv[3], argv + 3);
        std::perror("bench_launch: exec");
        _exit(127);
    }
    setpgid(pid, pid);
    Child child(pid);

    const Window window = WaitForWindow(display.get(), child, title, start, timeoutMs, stops);
    if (window == None)
        return 1;
    std::printf("%d %.1f %lu\n", static_cast<int>(pid), NowMs() - start, window);
    std::fflush(stdout);

    // Until told to stop, or until the program ends by itself.
    for (;;) {
        const timespec second{1, 0};
        if (sigtimedwait(&stops, nullptr, &second) > 0)
            return 0;
        if (child.Ended()) {
            std::fprintf(stderr, "bench_launch: the program ended\n");
            return 1;
        }
    }
}
