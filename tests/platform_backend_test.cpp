// A backend names only the calls it has: every other call does nothing.
#include <gtest/gtest.h>

#include "platform/backend.h"

namespace {

int messagesAsked = 0;

bool oneTimerMessage(Message* message) {
    ++messagesAsked;
    *message = Message{MsgTimer, 0, 0, 0};
    return true;
}

} // namespace

TEST(PlatformBackend, CallsABackendLeavesOutDoNothing) {
    const Backend onlyMessages = {.getMessage = oneTimerMessage};
    setBackend(&onlyMessages);
    EXPECT_EQ(platformTicks(), 0u);
    platformSleep(50);
    EXPECT_EQ(platformTicks(), 0u) << "no clock: sleeping moves nothing";
    platformPauseClock(true);
    EXPECT_TRUE(platformClockPaused());
    platformPauseClock(false);
    EXPECT_EQ(platformTicks(), 0u) << "no clock: a pause moves nothing either";
    platformPaintLoading("Loading...");
    platformShowAbout();
    EXPECT_FALSE(platformOpenAudio(22050, nullptr));
    platformCloseAudio();
    Message m;
    EXPECT_TRUE(platformGetMessage(&m));
    EXPECT_EQ(m.type, MsgTimer);
    EXPECT_EQ(messagesAsked, 1);

    const Backend nothing = {};
    setBackend(&nothing);
    EXPECT_FALSE(platformGetMessage(&m)) << "no message source: no message";
    setBackend(&headlessBackend);
}
