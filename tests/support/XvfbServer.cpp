#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {
const int kAttempts = 6;
const int kStartMilliseconds = 20000;
// Longer than any test keeps the server on a loaded machine, well within the test runner's limit.
const int kHoldSeconds = 300;

// Waits for the pipe to become readable. A signal to the test program (its timers, a child's end)
// interrupts poll; closing the pipe then would make the server fail to report its display.
bool waitReadable(int fd, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}
} // namespace

XvfbServer::XvfbServer(int width, int height) : mScreen(std::to_string(width) + "x" + std::to_string(height) + "x24")
{
    // Servers started side by side by parallel test programs have failed to report their display,
    // so the test programs take turns, on a lock on the server's program: every test run on the
    // machine sees it, and it leaves no file behind.
    mLock = open(ChildProcess::Find("Xvfb").c_str(), O_RDONLY | O_CLOEXEC);
    while (mLock >= 0 && flock(mLock, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A test that hangs holding the lock would keep every other test waiting until the runner's
    // limit ends it, and they would reach theirs behind it: it is ended sooner, saying why. The
    // watchdog takes no signals, which stay the test's.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    mWatchdog = std::thread([this] {
        std::unique_lock<std::mutex> lock(mWatchdogMutex);
        if (mWatchdogCalledOff.wait_for(lock, std::chrono::seconds(kHoldSeconds), [this] { return mReleased; }))
            return;
        std::fprintf(stderr, "This test has kept the X server for %d s: it hung, and is ended so that the other "
                             "tests get their turn.\n", kHoldSeconds);
        kill(getpid(), SIGKILL);
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // A server has also, rarely, failed to report its display several times within a second, so
    // the attempts are spread over a few seconds.
    for (int attempt = 0; attempt < kAttempts && mDisplay.empty(); ++attempt) {
        if (attempt > 0)
            usleep(useconds_t(250000 * attempt));
        start();
    }
}

XvfbServer::~XvfbServer()
{
    stop();
    {
        std::lock_guard<std::mutex> lock(mWatchdogMutex);
        mReleased = true;
    }
    mWatchdogCalledOff.notify_one();
    mWatchdog.join();
    if (mLock >= 0)
        close(mLock);
}

void XvfbServer::start()
{
    // The server writes the display number it chose to this pipe once it accepts connections.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    mServer = std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                      "-screen", "0", mScreen, "-nolisten",
                                                                      "tcp"},
                                             std::vector<std::string>{}, fds[1]);
    close(fds[1]);
    char buffer[32] = {};
    std::string display;
    if (mServer->Pid() > 0 && waitReadable(fds[0], kStartMilliseconds) && read(fds[0], buffer, sizeof buffer - 1) > 0 &&
        buffer[0] >= '0' && buffer[0] <= '9')
        display = ":" + std::to_string(std::atoi(buffer));
    close(fds[0]);
    // A server that ends at once lost its display to another one.
    if (display.empty() || mServer->Ended(std::chrono::milliseconds(300))) {
        stop();
        return;
    }
    mDisplay = display;
}

void XvfbServer::stop()
{
    if (mServer != nullptr)
        mServer->Stop(std::chrono::seconds(10));
    mServer.reset();
    mDisplay.clear();
}

bool XvfbServer::PutOnClipboard(const std::string& target, const std::vector<uint8_t>& bytes) const
{
    if (!Running())
        return false;
    char name[] = "/tmp/fw-clipboard-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        written = n > 0;
        done += written ? size_t(n) : 0;
    }
    close(fd);
    ::Display* display = XOpenDisplay(mDisplay.c_str());
    if (display == nullptr) {
        unlink(name);
        return false;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboard);
    // xclip takes the clipboard, then serves it from a process of its own while this one ends.
    const std::string command = "DISPLAY=" + mDisplay + " timeout 20 xclip -selection clipboard -t '" + target +
                                "' -i " + name + " >/dev/null 2>&1";
    const bool ok = written && std::system(command.c_str()) == 0;
    unlink(name);
    // The serving process takes the clipboard a moment after the command ends, late under load:
    // wait until the owner changed. Only the server is asked: a read of the owner's bytes here
    // would compete with the test's reader, and xclip drops any request while it sends a large
    // part in pieces. The limit only catches a hang.
    Window owner = before;
    for (const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         ok && (owner == before || owner == None) && std::chrono::steady_clock::now() < limit;) {
        usleep(10000);
        owner = XGetSelectionOwner(display, clipboard);
    }
    XCloseDisplay(display);
    return ok && owner != before && owner != None;
}

std::vector<uint32_t> XvfbServer::WindowPixels(const std::string& name, int x, int y, int width, int height) const
{
    std::vector<uint32_t> pixels;
    ::Display* display = Running() ? XOpenDisplay(mDisplay.c_str()) : nullptr;
    if (display == nullptr)
        return pixels;
    // The window may go meanwhile: an error about it leaves the pixels empty instead of ending the
    // test program.
    const auto previous = XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) != 0) {
        // The top-most window of that name (children come bottom first).
        for (unsigned int i = count; i-- > 0 && pixels.empty();) {
            char* title = nullptr;
            XWindowAttributes attributes;
            int rootX = 0, rootY = 0;
            Window child = 0;
            if (XFetchName(display, children[i], &title) != 0 && title != nullptr &&
                std::string(title).find(name) != std::string::npos &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
                XTranslateCoordinates(display, children[i], root, x, y, &rootX, &rootY, &child) != 0) {
                // Read from the root, which shows whatever lies on top there.
                if (XImage* image = XGetImage(display, root, rootX, rootY, unsigned(width), unsigned(height), AllPlanes,
                                              ZPixmap)) {
                    for (int row = 0; row < height; ++row)
                        for (int column = 0; column < width; ++column)
                            pixels.push_back(uint32_t(XGetPixel(image, column, row)) & 0xFFFFFFu);
                    XDestroyImage(image);
                }
            }
            if (title != nullptr)
                XFree(title);
        }
        if (children != nullptr)
            XFree(children);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return pixels;
}
