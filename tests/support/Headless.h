#pragma once

// Starts Allegro the way the engine does, without a display, for test programs.
bool startHeadless();
// Checks for leaks where the sanitisers are on, then ends the program with `status`
// without Allegro's exit-time teardown: shutting down the audio threads of the silent
// driver can stall, and nothing a test checks happens there.
[[noreturn]] void finishHeadless(int status);
