#include "net/TimeSync.h"

#include <algorithm>

#include "net/Message.h"

namespace {
// Jitter makes single readings wander by a step or two: they are smoothed.
constexpr double kSmoothing = 0.1;
}  // namespace

void TimeSync::heard(std::uint32_t localStep, std::uint32_t partnerStep, int partnerAdvantage) {
    // An older message overtaken by a newer one tells nothing new.
    if (heardAny && partnerStep < latestPartnerStep) return;
    heardAny = true;
    latestPartnerStep = partnerStep;
    const double mine = static_cast<double>(localStep) - static_cast<double>(partnerStep);
    const double sample = (mine - partnerAdvantage) / 2.0;
    lead += kSmoothing * (sample - lead);
}

int TimeSync::advantage(std::uint32_t localStep) const {
    const long long ahead = static_cast<long long>(localStep) - static_cast<long long>(latestPartnerStep);
    return static_cast<int>(std::clamp<long long>(ahead, -Message::kMaxAdvantage, Message::kMaxAdvantage));
}
