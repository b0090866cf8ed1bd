#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/Handshake.h"
#include "net/Message.h"
#include "net/MessageSeal.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// A machine at the host's port that speaks the game's protocol by hand, for tests that
// play a stranger or a hostile partner: it connects over ENet, says hello, proves a
// join code if given one, and then sends whatever the test likes, sealed or not.
class RawPartner {
public:
    explicit RawPartner(int port);
    ~RawPartner();
    RawPartner(const RawPartner&) = delete;
    RawPartner& operator=(const RawPartner&) = delete;

    // Services ENet: answers the host's offer with `code` once greeted, opens what comes.
    void pump();
    bool connected() const { return isConnected; }
    // Says hello, and proves `code` ("" proves nothing) when the host offers.
    void greet(const std::string& version, const std::string& code);
    bool accepted() const { return seal.started(); }
    bool refused(Message::Refusal& reason) const;
    bool disconnected() const { return gone; }

    void sendPlain(const Message& message);
    // Sealed under the handshake's keys, on `channel` (0 reliable, 1 or 2 unsequenced).
    void sendSealed(const Message& message, int channel);
    void sendBytes(const std::vector<std::uint8_t>& bytes, int channel, bool reliable);
    // Proves the code to watch rather than play.
    bool watch = false;
    // The sealed messages the host sent, opened.
    std::vector<Message> heard;

private:
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool isConnected = false;
    bool gone = false;
    std::string code;
    Handshake handshake;
    MessageSeal seal;
    bool answered = false;
    bool wasRefused = false;
    Message::Refusal refusal = Message::kBusy;
    std::vector<std::uint8_t> bytes, wire;
};
