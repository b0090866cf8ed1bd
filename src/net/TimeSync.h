#pragma once

#include <cstdint>

// Keeps two machines' steps together. Each tells the other how far it runs ahead by
// its own latest news; half the difference of the two views is how far one really
// leads, free of the time the news took. The machine that leads runs a little slower
// until it no longer does, so neither keeps predicting the other's steps.
class TimeSync {
public:
    // Leading by more than this many steps slows the machine.
    static constexpr double kLeadAllowed = 1.0;
    // While leading, a step takes this much longer: a fraction of a step per frame.
    static constexpr double kSlowdown = 0.1;

    // An Inputs message sent at the partner's step `partnerStep`, arrived at `localStep`.
    void heard(std::uint32_t localStep, std::uint32_t partnerStep, int partnerAdvantage);
    // How far the local machine runs ahead of the partner's latest news, for the partner.
    int advantage(std::uint32_t localStep) const;
    // How much of the elapsed time becomes game time: 1, or less while leading.
    double rate() const { return lead > kLeadAllowed ? 1.0 - kSlowdown : 1.0; }

private:
    std::uint32_t latestPartnerStep = 0;
    bool heardAny = false;
    double lead = 0.0;
};
