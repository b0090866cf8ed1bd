// Starts Allegro the way the engine does, without a display, for every test program.
#include <gtest/gtest.h>

#include "support/Headless.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!startHeadless()) return 2;
    finishHeadless(RUN_ALL_TESTS());
}
