// Takes an injected press out of the event queue, as the event loop does before a window sees it.
#pragma once

#include "HostEvents.h"

#include <gtest/gtest.h>

// Takes queued events of the mask up to the first press; the test fails, saying so, when none
// comes out of the queue.
inline void TakeQueuedPress(EventMask mask = everyEvent)
{
    EventRecord record;
    for (int i = 0; i < 64; ++i)
        if (WaitNextEvent(mask, &record, 0, nullptr) && record.what == mouseDown)
            return;
    ADD_FAILURE() << "no mouse press came out of the queue";
}
