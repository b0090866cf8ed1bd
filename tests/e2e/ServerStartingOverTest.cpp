// An X server starts over whenever its last client leaves (unless started with -noreset)
// and turns everyone away meanwhile: a cabinet whose game is started again the moment
// it ended. The game waits for the server instead of giving up without a window.
#include <gtest/gtest.h>
// After gtest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <stdlib.h>

#include <string>

#include "Desktop.h"
#include "display/X11Window.h"

namespace {

TEST(ServerStartingOver, TheGameWaitsForAServerThatIsStartingOver) {
    Desktop desktop(1280, 720, Desktop::kStartsOver);
    ASSERT_TRUE(desktop.ok());
    const char* before = getenv("DISPLAY");
    const std::string kept = before ? before : "";
    setenv("DISPLAY", desktop.name().c_str(), 1);
    // Each time the last client has just left; about one connection in ten finds the
    // server starting over.
    constexpr int kStarts = 20;
    int connected = 0;
    for (int i = 0; i < kStarts; ++i) {
        Display* leaving = nullptr;
        for (int tries = 0; tries < 200 && !leaving; ++tries) {
            leaving = XOpenDisplay(nullptr);
            if (!leaving) sleepFor(0.01);
        }
        ASSERT_NE(leaving, nullptr);
        XCloseDisplay(leaving);
        X11Window window;
        connected += window.connect(2.0);
    }
    EXPECT_EQ(connected, kStarts);
    if (before) setenv("DISPLAY", kept.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
