/*
 * Steps run strictly in order from one deadline set in Start for the whole script, not one per
 * step. Each turn of idle time either runs the current step or checks that deadline. The alarm
 * handler only sets a flag and posts a quit, so TimedOut can still name the step where idle time
 * stopped.
 */
#include "RunScript.h"

#include "FWEventDispatcher.h"
#include "HostEvents.h"

#include <csignal>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t sAlarmed = 0;

extern "C" void onAlarm(int)
{
    sAlarmed = 1;
    HostPostQuit();
}

} // namespace

RunScript::RunScript(std::chrono::seconds limit) : mLimit(limit) {}

RunScript::~RunScript()
{
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
}

RunScript& RunScript::Then(const std::string& name, Condition ready, Action act)
{
    mSteps.push_back(Step{name, std::move(ready), std::move(act)});
    return *this;
}

void RunScript::Start()
{
    mDeadline = std::chrono::steady_clock::now() + mLimit;
    sAlarmed = 0;
    std::signal(SIGALRM, onAlarm);
    // The alarm comes 15 s after the script's own deadline, so it acts only when UseIdleTime no
    // longer runs; with the default 30 s limit it fires at 45 s.
    alarm(unsigned(mLimit.count() + 15));
    StartIdling();
}

std::string RunScript::TimedOut() const
{
    if (!sAlarmed || !mTimedOut.empty())
        return mTimedOut;
    return (Finished() ? std::string("after the last step") : mSteps[mNext].name) + " (no idle time came)";
}

void RunScript::UseIdleTime()
{
    if (Finished())
        return;
    Step& step = mSteps[mNext];
    if (!step.ready || step.ready()) {
        // The index moves before act() runs, so Finished() already counts this step while its
        // action runs.
        ++mNext;
        if (step.act)
            step.act();
        return;
    }
    if (std::chrono::steady_clock::now() < mDeadline)
        return;
    mTimedOut = step.name;
    StopIdling();
    FWEventDispatcher::Instance()->Quit();
}
