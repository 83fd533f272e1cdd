// An idle program on the SDL back end, for the tests of its event wait: once its window is up it
// says "idle" (flushed), then "asleep" into its buffer only, and sleeps in the wait for good.
// What an end signal leaves of its output shows where it ended: the wait ends a program with its
// output written; an end anywhere else (the end timer's) drops the buffer.
#include "HostBackend.h"
#include "HostEvents.h"

#include <cstdio>

int main()
{
    if (!HostSelectBackend("sdl"))
        return 3;
    EventRecord event;
    while (WaitNextEvent(everyEvent, &event, 30, nullptr)) { // the window maps and draws
    }
    std::printf("idle\n");
    std::fflush(stdout);
    std::printf("asleep\n");
    for (;;)
        WaitNextEvent(everyEvent, &event, 600, nullptr);
}
