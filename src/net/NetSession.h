#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/Connection.h"
#include "net/Message.h"
#include "system/Options.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// The connection between the two machines of a network game, over ENet: the host
// waits for one partner, the joiner connects to it. Both say hello with their
// versions, both players hold start, the host's seed starts the game; then the
// game's messages pass through (reliable ones on channel 0, the rest unsequenced on
// channel 1) until one side leaves or nothing is heard for the timeout. Any packet
// that is not a well-formed message expected at that moment is dropped and counted.
class NetSession : public Connection {
public:
    static constexpr int kDefaultPort = Options::kDefaultPort;
    static constexpr std::uint32_t kDefaultTimeoutMs = 5000;

    enum class Role { kHost, kJoin };
    enum class State {
        kWaiting,     // host: listening for a partner
        kConnecting,  // joiner: reaching the host
        kGreeting,    // connected, versions being compared
        kPartnered,   // versions agree: on the title, waiting for both to hold start
        kStarted,     // both held start: the game runs
        kEnded,       // refused, left or lost: `problem()` says why
    };
    // Why a side hung up, carried by ENet's disconnect.
    enum Goodbye : std::uint32_t { kSilent = 0, kQuit = 1, kRefused = 2, kApart = 3 };

    struct Settings {
        Role role = Role::kHost;
        // Joiner: the host's name or IPv4 address. Host: the local address to listen
        // on ("" every one). Tests keep both on 127.0.0.1.
        std::string address;
        int port = kDefaultPort;
        // Joiner: the local address to send from ("" any).
        std::string localAddress;
        std::string version;
        // Draws the host's seed when both players have held start.
        std::function<std::uint32_t()> newSeed;
        std::uint32_t timeoutMs = kDefaultTimeoutMs;
    };

    NetSession();
    // Leaves politely if still connected.
    ~NetSession() override;
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Listens or starts connecting; false with a one-line reason when it cannot.
    bool open(const Settings& settings, std::string& why);
    // Sends and receives what is due; call every frame. Never waits.
    void service() override;

    // A game message for the partner, once the game has started.
    void send(const Message& message, bool reliable) override;

    // The local player holds start on the title (or let go).
    void setReady(bool held);
    bool partnerReady() const { return theirReady; }
    // The seed of the started game.
    std::uint32_t seed() const override { return gameSeed; }
    // The local player's initials for the partner, and the partner's once they came.
    void sendInitials(const char initials[Message::kInitialsLength]);
    bool partnerInitials(char initials[Message::kInitialsLength]) const;
    // Inputs and hashes received since the last call, for the game's rollback.
    std::vector<Message>& gameMessages() override { return received; }
    bool closed() const override { return now == State::kEnded; }
    void quit() override { leave(kQuit); }

    // Back on the title after a game: both players hold start again for the next one.
    void backToTitle();

    // Says goodbye with a reason and waits (a bounded moment) for the partner to hear it.
    void leave(Goodbye why = kQuit);
    // The two games came apart at this step (their hashes differ): the session ends
    // saying so, and the partner is told, though it finds out by itself as well.
    void apart(std::uint32_t step) override;

    Role role() const { return settings.role; }
    const Settings& config() const { return settings; }
    State state() const { return now; }
    int localHero() const override { return settings.role == Role::kHost ? 0 : 1; }
    // The port listened on (host), or connected to (joiner).
    int port() const;
    // "1.2.3.4:24642", or "" without a partner.
    std::string partnerAddress() const;
    // ENet's smoothed round trip to the partner, in milliseconds.
    int roundTripMs() const;
    // Why the session ended, or what the host's last partner did; "" when nothing happened.
    const std::string& problem() const { return why; }
    // Packets refused since the start: malformed, unexpected, or from a stranger.
    int dropped() const { return refused; }

    static std::string versionMismatch(const std::string& theirVersion, int theirProtocol, const std::string& ours);

private:
    void handleConnect(ENetPeer* peer);
    void handleReceive(ENetPeer* peer, const std::uint8_t* data, std::size_t size);
    void handleDisconnect(ENetPeer* peer, std::uint32_t data);
    void handleMessage(const Message& message);
    void sendNow(const Message& message, bool reliable);
    void end(const std::string& reason, Goodbye goodbye);
    void forgetPartner();
    // Both held start: the game runs.
    void begin();

    Settings settings;
    ENetHost* host = nullptr;
    ENetPeer* partner = nullptr;
    State now = State::kWaiting;
    bool ourReady = false;
    bool theirReady = false;
    bool heardHello = false;
    std::uint32_t gameSeed = 0;
    // When the partner's hello must have come by, on ENet's clock.
    std::uint32_t helloDeadline = 0;
    char theirInitials[Message::kInitialsLength] = {};
    bool haveInitials = false;
    // The partner ended the session on finding the games apart.
    bool endedApart = false;
    std::string why;
    int refused = 0;
    bool libraryUp = false;
    std::vector<Message> received;
    Message decoded;
    std::vector<std::uint8_t> bytes;
};
