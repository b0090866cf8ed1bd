#pragma once

#include "session/Seat.h"

// A hero steered from the partner's machine: its inputs come with the network game's
// messages, never from this machine's keys.
class PartnerSeat : public Seat {};
