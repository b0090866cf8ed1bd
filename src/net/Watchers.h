#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "net/GameHistory.h"
#include "net/Handshake.h"
#include "net/Message.h"
#include "net/MessageSeal.h"

typedef struct _ENetPeer ENetPeer;

// The host's watchers: machines that proved the join code to watch its games, not to
// play them. Each has its own seal and liveness, and is sent only what is confirmed:
// a Resume when a game is on (from its first step, or the steps so far for one coming
// in late), the game's history in Past messages a few times a second as it grows, and
// Kept once the game is over. Nothing here ever waits: a watcher that is silent for the
// timeout, or that leaves too much of what it was sent unacknowledged, is let go. A
// watcher may say only that it is there, and goodbye; anything else is dropped and
// counted.
class Watchers {
public:
    // The most a host takes at once, besides its partner.
    static constexpr std::size_t kMost = 4;
    // How often the history's new steps go out.
    static constexpr std::uint32_t kSendMs = 200;
    // With nothing else to send, a sealed word this often says the host is there.
    static constexpr std::uint32_t kAliveMs = 250;
    // A watcher with more than this of our data in flight or queued is too far behind:
    // a whole game's history is a few kilobytes.
    static constexpr std::size_t kMaxBacklog = 64 * 1024;

    Watchers() = default;
    Watchers(const Watchers&) = delete;
    Watchers& operator=(const Watchers&) = delete;

    // A watcher silent this long is let go (the host's timeout for its partner).
    void setTimeout(std::uint32_t ms) { timeoutMs = ms; }
    bool full() const { return list.size() >= kMost; }
    bool has(const ENetPeer* peer) const;
    std::size_t count() const { return list.size(); }

    // A machine proved the code to watch (the host has room: see full()).
    void add(ENetPeer* peer, const Handshake& proved, std::uint32_t now);
    // What a watcher sent: believed only when sealed by it, and an Alive or a Bye.
    void receive(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data, std::size_t size, std::uint32_t now);
    // ENet let the watcher's connection go.
    void gone(ENetPeer* peer);

    // A game of this seed starts, its history from the first step on; and it is over,
    // kept to `steps`.
    void gameBegins(std::uint32_t seed);
    void gameKept(std::uint32_t steps);

    // Sends each watcher what it lacks of `history`, and lets go of those too far behind
    // or silent; call every frame. ENet's clock.
    void service(const GameHistory& history, std::uint32_t now);
    // The hosting ends: each is told goodbye; the host's servicing sends it.
    void leave();

    // Packets from watchers that were not what a watcher may say, and watchers let go
    // for silence or lag.
    int refused() const { return refusedCount; }
    int letGo() const { return letGoCount; }

private:
    struct Watcher {
        ENetPeer* peer = nullptr;
        std::unique_ptr<MessageSeal> seal;
        std::uint32_t lastHeard = 0;
        std::uint32_t lastSent = 0;
        std::uint32_t lastHistory = 0;
        // The game it is sent (0: none yet), its steps sent, and whether Kept went.
        unsigned game = 0;
        std::uint32_t sent = 0;
        bool keptSent = false;
    };

    void send(Watcher& watcher, const Message& message, std::uint32_t now);
    void sendHistory(Watcher& watcher, const GameHistory& history, std::uint32_t now);
    // Our data to the watcher not yet acknowledged, and not yet sent.
    static std::size_t backlog(ENetPeer* peer);
    // Let go at once, ENet's goodbye saying why (NetSession's Goodbye).
    void drop(std::size_t at, std::uint32_t why);

    std::vector<Watcher> list;
    std::uint32_t timeoutMs = 5000;
    // The games begun (the current one's number, 0 before any), its seed, and where it
    // was kept.
    unsigned games = 0;
    std::uint32_t seed = 0;
    bool kept = false;
    std::uint32_t keptSteps = 0;
    int refusedCount = 0;
    int letGoCount = 0;
    Message message;
    std::vector<std::uint8_t> plain;
    std::vector<std::uint8_t> wire;
};
