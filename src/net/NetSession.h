#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/Connection.h"
#include "net/GameHistory.h"
#include "net/Handshake.h"
#include "net/Message.h"
#include "net/MessageSeal.h"
#include "net/Watchers.h"
#include "system/Options.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// The connection between the two machines of a network game, over ENet: the host
// waits for one partner, the joiner connects to it. Both say hello with their
// versions; the joiner proves it knows the host's join code, then the host proves it
// too (Handshake); from then on every message goes sealed (MessageSeal). Both players
// hold start, the host's seed starts the game; then the game's messages pass through
// (reliable ones on channel 0, the rest unsequenced on channel 1 or 2, by turns from
// game to game) until one side leaves or the line fails. A partner gone in the middle
// of a game may come back within a minute: the host holds the game and keeps its
// history, and a machine that proves the code then is given it and plays on. Anything
// that is not a genuine message expected at that moment is dropped and counted. Every
// wait is bounded: reaching the host, proving the code, a silent line, messages that
// never come, a partner who does not come back. Up to four machines more may come to
// watch (Watchers): a joiner that says so in its answer is sent the host's games as they
// are confirmed, and says nothing but that it is there.
class NetSession : public Connection {
public:
    static constexpr int kDefaultPort = Options::kDefaultPort;
    // Nothing heard from the partner for this long ends the game on both machines.
    static constexpr std::uint32_t kDefaultTimeoutMs = 5000;
    // A machine that connects has this long to prove it knows the join code.
    static constexpr std::uint32_t kProveMs = 5000;
    // Reliable messages the partner sent that do not come within this long end the game.
    static constexpr std::uint32_t kMissingMs = 8000;
    // Peers the host keeps at once: its partner and machines still connecting. A stranger
    // sending 100 datagrams a second holds at most 250 (each held 5 s at most).
    static constexpr std::size_t kPeers = 512;
    // A partner gone in the middle of a game may come back this long.
    static constexpr std::uint32_t kComeBackMs = 60000;

    enum class Role { kHost, kJoin };
    enum class State {
        kCode,        // joiner: waiting for the player to type the join code
        kWaiting,     // host: listening for a partner
        kConnecting,  // joiner: reaching the host
        kGreeting,    // connected, versions compared and the join code proved
        kPartnered,   // on the title, waiting for both to hold start
        kStarted,     // both held start: the game runs
        kHeld,        // host: the partner went in the game; it may come back
        kEnded,       // refused, left or lost: `problem()` says why
    };
    // Why a side hung up, carried by ENet's disconnect; only a sealed Bye is believed.
    // kSilent is ENet's own, when it gives up; kLost ours, when we heard nothing.
    enum Goodbye : std::uint32_t { kSilent = 0, kQuit = 1, kRefused = 2, kApart = 3, kLost = 4 };

    struct Settings {
        Role role = Role::kHost;
        // Joiner: the host's name or IPv4 address. Host: the local address to listen
        // on ("" every one). Tests keep both on 127.0.0.1.
        std::string address;
        int port = kDefaultPort;
        // Joiner: the local address to send from ("" any).
        std::string localAddress;
        std::string version;
        // The join code, as JoinCode reads it. Host: "" for a fresh one. Joiner: "" to
        // have the player type it on the title.
        std::string code;
        // Draws the host's seed when both players have held start.
        std::function<std::uint32_t()> newSeed;
        std::uint32_t timeoutMs = kDefaultTimeoutMs;
        // Joiner: comes to watch the host's games rather than play.
        bool watch = false;
    };

    NetSession();
    // Leaves politely if still connected.
    ~NetSession() override;
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Listens or starts connecting; false with a one-line reason when it cannot.
    bool open(const Settings& settings, std::string& why);
    // Joiner: the code the player typed (JoinCode's form); it starts connecting.
    void typed(const std::string& code);
    // Sends and receives what is due; call every frame. Never waits, but for the
    // stretching of the code once on a joiner.
    void service() override;

    // A game message for the partner, once the game has started.
    void send(const Message& message, bool reliable) override;

    // The local player holds start on the title (or let go).
    void setReady(bool held);
    bool partnerReady() const { return theirReady; }
    // Joiner: the host is giving this machine its running game.
    bool comingBack() const { return catchingUp; }
    // The seed of the started game.
    std::uint32_t seed() const override { return gameSeed; }
    // The local player's initials for the partner, and the partner's once they came.
    void sendInitials(const char initials[Message::kInitialsLength]);
    bool partnerInitials(char initials[Message::kInitialsLength]) const;
    // Inputs, hashes and pauses received since the last call, for the game.
    std::vector<Message>& gameMessages() override { return received; }
    bool closed() const override { return now == State::kEnded; }
    void quit(std::uint32_t keptSteps) override { leave(kQuit, keptSteps); }
    void giveUp(std::uint32_t keptSteps) override;
    bool partnerKept(std::uint32_t& steps) const override;
    void confirmed(const StepInputs& inputs) override;
    bool partnerAway(double& secondsLeft) const override;
    void stopWaiting() override;
    void gameHeld() override;
    void gameOver() override { inPlay = false; }
    unsigned comebacks() const override { return returns; }
    void kept(std::uint32_t steps) override;
    const GameHistory* resumed() const override { return comeBack ? &history : nullptr; }

    // Back on the title after a game: both players hold start again for the next one.
    void backToTitle();
    // After the session ended (not by the program's end): the host hosts again, with
    // the same code, and the joiner joins again (or is asked the code again, after a
    // wrong one).
    void again();

    // Says goodbye with a reason (and the steps this machine keeps of a game cut short)
    // and waits a bounded moment for the partner to hear it.
    void leave(Goodbye why = kQuit, std::uint32_t keptSteps = 0);
    // The two games came apart at this step (their hashes differ): the session ends
    // saying so, and the partner is told, though it finds out by itself as well.
    void apart(std::uint32_t step) override;

    Role role() const { return settings.role; }
    // A joiner come to watch. It is partnered once the code is proved both ways, and
    // started while a game of the host's waits to be watched: its Resume, Past and
    // Kept messages come as gameMessages(), in order, for the watching game to take.
    bool watching() const { return settings.role == Role::kJoin && settings.watch; }
    // Host: machines watching now, and watchers let go for silence or lag.
    std::size_t watcherCount() const { return watchers.count(); }
    int watchersLetGo() const { return watchers.letGo(); }
    const Settings& config() const { return settings; }
    State state() const { return now; }
    int localHero() const override { return settings.role == Role::kHost ? 0 : 1; }
    // The join code (JoinCode's form), "" on a joiner that has not been given one.
    const std::string& joinCode() const { return settings.code; }
    // The port listened on (host), or connected to (joiner).
    int port() const;
    // "1.2.3.4:24642", or "" without a partner.
    std::string partnerAddress() const;
    // ENet's smoothed round trip to the partner, in milliseconds.
    int roundTripMs() const;
    // Why the session ended, or what the host's last partner did; "" when nothing happened.
    const std::string& problem() const { return why; }
    // Packets refused since the start: malformed, unexpected, forged, or from a stranger
    // (or from a watcher).
    int dropped() const { return refused + watchers.refused(); }
    // Machines the host let go: connecting too long, or not proving the code in time.
    int turnedAway() const { return letGo; }
    // What ENet has sent since the start, its own headers included (not UDP's and IP's):
    // bytes and datagrams, for measurements.
    std::uint32_t bytesSent() const;
    std::uint32_t datagramsSent() const;
    // And what it has received, likewise.
    std::uint32_t bytesReceived() const;
    std::uint32_t datagramsReceived() const;

    static std::string versionMismatch(const std::string& theirVersion, int theirProtocol, const std::string& ours);

private:
    // A machine connected to the host that has not yet proved the code.
    struct Candidate {
        ENetPeer* peer = nullptr;
        std::uint32_t deadline = 0;
        bool heardHello = false;
        std::unique_ptr<Handshake> handshake;
    };

    bool connect();
    void handleConnect(ENetPeer* peer);
    void handleReceive(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data, std::size_t size);
    void handleDisconnect(ENetPeer* peer, std::uint32_t data);
    // Host: what a candidate says.
    void handleCandidate(Candidate& candidate, const Message& message);
    // Joiner: what the host says before the code is proved.
    void handleGreeting(const Message& message);
    // Both: what the partner says once it has.
    void handleMessage(const Message& message);
    void checkDeadlines();
    void sendNow(const Message& message, bool reliable);
    // Plain, to a peer that has not proved the code (nor the host, to a joiner).
    void sendPlain(ENetPeer* peer, const Message& message);
    void refuse(ENetPeer* peer, Message::Refusal reason);
    void sayBye(Message::Reason reason, std::uint32_t keptSteps);
    void end(const std::string& reason, Goodbye goodbye);
    // The partner is lost: the game ends (or the host holds it for the partner to come
    // back), or before one the host waits for another.
    void lose(const std::string& reason, Goodbye goodbye);
    void hold(const std::string& reason);
    // Host: a game in play, which a partner gone may come back to.
    bool gameGoesOn() const;
    // Host: a partner proved the code while the game was held: it is given the game.
    void resumeGame();
    // Joiner: the host's game so far, a Resume and its Past messages.
    void catchUp(const Message& message);
    // The code is proved both ways: the partner's messages go sealed from now on.
    void partnered(ENetPeer* peer, const Handshake& handshake);
    void forgetPartner();
    void dropCandidate(ENetPeer* peer);
    // Both held start: the game runs.
    void begin();
    // Tells the partner whether the local player holds start.
    void sayReady();
    void sayAlive(std::uint32_t time);
    // Watcher: what the host says once the code is proved.
    void handleWatched(const Message& message);

    Settings settings;
    ENetHost* host = nullptr;
    ENetPeer* partner = nullptr;
    State now = State::kWaiting;
    bool ourReady = false;
    bool theirReady = false;
    std::uint32_t gameSeed = 0;
    // The running game's confirmed inputs: told by the game on a host, given by the host
    // to a joiner coming back.
    GameHistory history;
    // Host: until when a partner gone may come back (ENet's clock), and whether the
    // game's history is told up to where it is held.
    std::uint32_t heldUntil = 0;
    bool historyTold = false;
    // The game goes on from `history`; and how often that happened.
    bool comeBack = false;
    unsigned returns = 0;
    // The game runs: it is not over on both machines.
    bool inPlay = false;
    // Joiner: a Resume came; its game starts once this many steps of history have.
    bool catchingUp = false;
    std::uint32_t resumeAt = 0;
    // Games started on this connection.
    unsigned games = 0;
    // Host: the code stretched once for the hosting, with its salt.
    Handshake::Salt salt{};
    Handshake::Key codeKey{};
    std::vector<Candidate> candidates;
    Watchers watchers;
    // Host: since when each peer slot holds a machine still connecting or leaving.
    std::vector<std::uint32_t> busySince;
    // Joiner: the handshake with the host, and whether its hello came.
    std::unique_ptr<Handshake> handshake;
    bool heardHello = false;
    // Joiner: the host's address, resolved once (ENet's, in its byte order).
    std::uint32_t hostIp = 0;
    std::uint16_t hostPort = 0;
    // Joiner: when the host must have answered, then proved the code, on ENet's clock.
    std::uint32_t deadline = 0;
    MessageSeal seal;
    bool keysShared = false;
    // On ENet's clock: the partner's last genuine message, and our last one sent.
    std::uint32_t lastHeard = 0;
    std::uint32_t lastSent = 0;
    std::uint32_t lastAlive = 0;
    // Reliable messages the partner says it sent, and since when some have not come.
    std::uint64_t theirReliable = 0;
    bool missing = false;
    std::uint32_t missingSince = 0;
    // The partner left a game first and kept it to this step.
    bool partnerLeft = false;
    std::uint32_t partnerSteps = 0;
    char theirInitials[Message::kInitialsLength] = {};
    bool haveInitials = false;
    // The partner ended the session on finding the games apart.
    bool endedApart = false;
    std::string why;
    int refused = 0;
    int letGo = 0;
    bool libraryUp = false;
    std::vector<Message> received;
    Message decoded;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> wire;
};
