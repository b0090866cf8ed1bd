// gtest before Xlib, whose macros (None, Bool) its headers would meet.
#include <gtest/gtest.h>

#include "NetworkPrograms.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "Picture.h"
#include "net/NetSession.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kHintY = 644;
// The waiting plate's line under the clock.
constexpr int kWaitingY = 78;
constexpr int kComeBackSeconds = NetSession::kComeBackMs / 1000;
const Screenshot::Rgb kYellow{255, 255, 0};

}  // namespace

int freeUdpPort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

ShotTest centredLine(const std::string& text, int y, Screenshot::Rgb colour, int size) {
    const Picture picture = Picture::text(text, size, colour);
    return [picture, y](const Screenshot& shot) {
        return picture.textAt(shot, kCentreX - picture.width() / 2, y) > 0.9;
    };
}

void startTogether(GameProcess& host, GameProcess& joiner) {
    const ShotTest ready = centredLine("Hold 1, 2 or Start to begin", kHintY, kYellow);
    ASSERT_TRUE(waitUntil(host, ready, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, ready, 20.0)) << joiner.errors();
    // Keys count once the title has faded in.
    ASSERT_TRUE(waitUntil(host, Seen::titleLanded, 20.0));
    ASSERT_TRUE(waitUntil(joiner, Seen::titleLanded, 20.0));
    host.focusGame();
    host.hold("2");
    joiner.focusGame();
    joiner.hold("1");
    ASSERT_TRUE(waitUntil(host, Seen::game, 20.0)) << host.errors();
    ASSERT_TRUE(waitUntil(joiner, Seen::game, 20.0)) << joiner.errors();
    host.release("2");
    joiner.release("1");
}

// The number is looked for apart from the words: on the whole line, one digit more or
// less would go unnoticed.
int waitingSeconds(const Screenshot& shot) {
    static const std::string words = "waiting for partner to come back";
    static const Picture head = Picture::text(words, kNetworkLineSize, kYellow);
    struct Told {
        int width;
        Picture seconds;
    };
    static std::vector<Told> told;
    if (told.empty())
        for (int n = 0; n <= kComeBackSeconds; ++n)
            told.push_back({Picture::text(words + " " + std::to_string(n) + " s", kNetworkLineSize, kYellow).width(),
                            Picture::text(std::to_string(n) + " s", kNetworkLineSize, kYellow)});
    // The best of the numbers: one that shares a digit with the one shown comes close.
    int best = -1;
    double bestShare = 0.9;
    for (int n = kComeBackSeconds; n >= 0; --n) {
        const int x = kCentreX - told[n].width / 2;
        if (head.textAt(shot, x, kWaitingY) <= 0.9) continue;
        const double share = told[n].seconds.textAt(shot, x + told[n].width - told[n].seconds.width(), kWaitingY);
        if (share > bestShare) {
            best = n;
            bestShare = share;
        }
    }
    return best;
}

bool heldForPartner(const Screenshot& shot) { return waitingSeconds(shot) >= 0; }
