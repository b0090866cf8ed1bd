// gtest before Xlib, whose macros (None, Bool) its headers would meet.
#include <gtest/gtest.h>

#include "NetworkPrograms.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Picture.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kHintY = 644;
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
