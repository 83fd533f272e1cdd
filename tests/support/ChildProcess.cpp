#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {
// The test's environment with the changes made: "NAME=value" sets NAME, a bare "NAME" removes it.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const std::string& change) { return nameOf(change) == nameOf(entry); }))
            entries.push_back(entry);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos)
            entries.push_back(change);
    return entries;
}
} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                           int keepFd)
{
    if (args.empty())
        return;
    // Built before the fork: the child only calls what is safe after forking a threaded process
    // (no allocation, which could wait for a lock another thread held at the fork).
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries = environmentWith(environment);
    std::vector<char*> envp;
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return;
    mPid = fork();
    if (mPid == 0) {
        // A test that dies takes its program with it, rather than leaving it to hold the test's output.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out[1], STDOUT_FILENO);
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                close(fd);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    if (mPid < 0) {
        close(out[0]);
        return;
    }
    mOut = out[0];
    fcntl(mOut, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess()
{
    if (mPid > 0 && !Ended(std::chrono::milliseconds(0))) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    if (mOut >= 0)
        close(mOut);
}

std::string ChildProcess::WaitForLine(const std::string& text, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    for (;;) {
        std::istringstream lines(mOutput);
        for (std::string line; std::getline(lines, line);)
            if (line.find(text) != std::string::npos)
                return line;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !readSome(int(left.count())))
            return "";
    }
}

bool ChildProcess::Ended(std::chrono::milliseconds limit)
{
    if (mEnded)
        return true;
    if (mPid <= 0)
        return false;
    const auto deadline = Clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mEnded = true;
            mStatus = status;
            // Whatever it wrote before ending is still in the pipe.
            while (readSome(0)) {
            }
            return true;
        }
        // Reading also keeps a talkative child from blocking on a full pipe.
        if (!readSome(10))
            usleep(10000);
    } while (Clock::now() < deadline);
    return false;
}

void ChildProcess::Stop(std::chrono::milliseconds limit)
{
    if (mPid <= 0 || Ended(std::chrono::milliseconds(0)))
        return;
    kill(mPid, SIGTERM);
    if (Ended(limit))
        return;
    kill(mPid, SIGKILL);
    Ended(std::chrono::seconds(10));
}

std::string ChildProcess::Find(const char* name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

bool ChildProcess::readSome(int ms)
{
    if (mOut < 0)
        return false;
    pollfd fd{mOut, POLLIN, 0};
    // A signal to the test program interrupts the poll; the wait goes on.
    int ready;
    while ((ready = poll(&fd, 1, ms)) < 0 && errno == EINTR) {
    }
    if (ready <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = read(mOut, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    mOutput.append(buffer, size_t(n));
    return true;
}
