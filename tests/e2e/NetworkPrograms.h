#pragma once

#include <string>

#include "Desktop.h"
#include "Journey.h"

// What the tests of two programs playing over the network share: a port to meet on,
// the title's network lines and the start of a game on both.

// A UDP port free on 127.0.0.1 a moment ago: the system picks it, so parallel runs differ.
int freeUdpPort();

// The title's network lines are drawn in the HUD's size of letters.
constexpr int kNetworkLineSize = 16;
// A line of text centred on the screen with its top at y.
ShotTest centredLine(const std::string& text, int y, Screenshot::Rgb colour, int size = kNetworkLineSize);

// Both programs partnered on their titles, each player holds a start key on their own
// machine, and both show the game. Fails the test (fatally) when a step is not seen.
void startTogether(GameProcess& host, GameProcess& joiner);

// The seconds the host's waiting plate over the maze gives a partner gone to come back,
// or -1 when the plate does not show them; and whether it does.
int waitingSeconds(const Screenshot& shot);
bool heldForPartner(const Screenshot& shot);
