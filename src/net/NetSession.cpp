#include "net/NetSession.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstring>

#include "system/JoinCode.h"

namespace {

constexpr std::size_t kChannels = 3;
constexpr enet_uint8 kReliableChannel = 0;
// Unsequenced messages take turns between two channels game by game, so one of the
// last game overtaken by the start of the next is not taken for the new game's.
// (Reliable ones cannot be: they come in order, before the partner's start.)
// By the count of games started: the first on 1, the second on 2, the third on 1...
constexpr enet_uint8 kGameChannels[2] = {2, 1};
// Pings keep the round trip fresh on the title, where little else is sent.
constexpr enet_uint32 kPingMs = 250;
// In a game the acknowledgements of the hashes keep it fresh: a ping is sent only
// once none has come for this long, and would be two more datagrams each way.
constexpr enet_uint32 kGamePingMs = 1000;
// With nothing else to send, a sealed word this often tells the partner we are here:
// the two machines then find a silent line within a fraction of a second of each other.
constexpr enet_uint32 kAliveMs = 250;
// And at least this often, for the count of reliable messages it carries.
constexpr enet_uint32 kCountMs = 1000;
// Within this of being due it rides along with a game message, in its datagram.
constexpr enet_uint32 kCountEarlyMs = 200;
// A slot held by a machine still connecting (or being let go) is freed after this:
// ENet's handshake takes one round trip.
constexpr enet_uint32 kHalfOpenMs = 2000;
// How long leaving waits for the partner to hear the goodbye.
constexpr enet_uint32 kGoodbyeMs = 1000;
constexpr enet_uint32 kGoodbyeWaitMs = 10;
// Game messages kept for the game between two of its frames.
constexpr std::size_t kMaxWaiting = 256;
// A watcher's: a whole game's history in Past messages, with room to spare, while the
// title hands over to the game.
constexpr std::size_t kMaxWatched = Message::kMaxHistory / Message::kMaxSteps + 64;
// ENet takes no packet longer than our longest sealed message (it would otherwise
// gather up to 32 MiB of fragments), and keeps little waiting for the game.
constexpr std::size_t kMaxPacket = 1024;
constexpr std::size_t kMaxWaitingData = 64 * 1024;
static_assert(Message::kMaxBytes + MessageSeal::kOverhead <= kMaxPacket, "the longest message must pass");

// ENet is started once however many sessions exist.
int libraryUsers = 0;

bool startLibrary() {
    if (libraryUsers == 0 && enet_initialize() != 0) return false;
    ++libraryUsers;
    return true;
}

void stopLibrary() {
    if (--libraryUsers == 0) enet_deinitialize();
}

void limit(ENetHost* host) {
    host->maximumPacketSize = kMaxPacket;
    host->maximumWaitingData = kMaxWaitingData;
}

// What the players can do for a bug that made two games of one.
const char* const kKeepReplays = "keep both machines' last.replay";

std::string protocolText(int protocol) { return "protocol " + std::to_string(protocol); }

std::string seconds(std::uint32_t ms) { return std::to_string((ms + 500) / 1000) + " s"; }

}  // namespace

NetSession::NetSession() { received.reserve(16); }

NetSession::~NetSession() {
    // The watchers' goodbyes go out with the partner's, or alone.
    if (host) watchers.leave();
    if (partner) leave(kQuit);
    if (host) enet_host_flush(host);
    if (host) enet_host_destroy(host);
    if (libraryUp) stopLibrary();
}

bool NetSession::open(const Settings& wanted, std::string& reason) {
    settings = wanted;
    if (host) {
        reason = "a network game is already open";
        return false;
    }
    if (!Handshake::ready()) {
        reason = "cannot start the cryptography library (no random source?)";
        return false;
    }
    if (!settings.code.empty()) {
        const std::string code = JoinCode::read(settings.code);
        if (code.empty()) {
            reason = "a join code is " + std::to_string(JoinCode::kLength) + " of " + JoinCode::kAlphabet;
            return false;
        }
        settings.code = code;
    }
    if (!startLibrary()) {
        reason = "cannot start the network library";
        return false;
    }
    libraryUp = true;
    const std::string& name = settings.address;
    // ENet 1.3, the library Debian ships, speaks IPv4 only.
    if (name.find(':') != std::string::npos) {
        reason = "cannot use " + name + ": the network library (ENet 1.3) reaches IPv4 addresses only";
        return false;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(settings.port);
    if (!name.empty() && enet_address_set_host(&address, name.c_str()) != 0) {
        reason = "cannot find the address of " + name + " (IPv4)";
        return false;
    }
    if (settings.role == Role::kHost) {
        if (settings.code.empty()) settings.code = JoinCode::make();
        salt = Handshake::freshSalt();
        if (settings.code.empty() || !Handshake::stretch(settings.code, salt, codeKey)) {
            reason = "cannot make the join code (out of memory?)";
            return false;
        }
        host = enet_host_create(&address, kPeers, kChannels, 0, 0);
        if (!host) {
            reason = "cannot listen on UDP port " + std::to_string(settings.port) + " (is another program using it?)";
            return false;
        }
        limit(host);
        busySince.assign(host->peerCount, 0);
        watchers.setTimeout(settings.timeoutMs);
        now = State::kWaiting;
        return true;
    }
    ENetAddress local;
    local.host = ENET_HOST_ANY;
    local.port = 0;
    if (!settings.localAddress.empty()) enet_address_set_host_ip(&local, settings.localAddress.c_str());
    host = enet_host_create(&local, 1, kChannels, 0, 0);
    if (!host) {
        reason = "cannot open a network connection";
        return false;
    }
    limit(host);
    hostIp = address.host;
    hostPort = address.port;
    if (settings.code.empty()) {
        now = State::kCode;
        return true;
    }
    if (!connect()) {
        reason = "cannot open a network connection";
        return false;
    }
    return true;
}

bool NetSession::connect() {
    ENetAddress address;
    address.host = hostIp;
    address.port = hostPort;
    partner = enet_host_connect(host, &address, kChannels, 0);
    if (!partner) return false;
    // Our own deadlines come first; ENet's are only a backstop.
    enet_peer_timeout(partner, 0, 2 * settings.timeoutMs, 2 * settings.timeoutMs);
    deadline = enet_time_get() + settings.timeoutMs;
    now = State::kConnecting;
    return true;
}

void NetSession::typed(const std::string& code) {
    if (settings.role != Role::kJoin || now != State::kCode || JoinCode::read(code).empty()) return;
    settings.code = JoinCode::read(code);
    if (!connect()) end("cannot open a network connection", kSilent);
}

void NetSession::service() {
    if (!host) return;
    ENetEvent event;
    while (host && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            handleConnect(event.peer);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            handleReceive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            handleDisconnect(event.peer, event.data);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    checkDeadlines();
    // The host decides: both held start, here is the seed.
    if (settings.role == Role::kHost && now == State::kPartnered && ourReady && theirReady) {
        gameSeed = settings.newSeed ? settings.newSeed() : 0;
        history.clear();
        watchers.gameBegins(gameSeed);
        comeBack = false;
        Message start;
        start.kind = Message::kStart;
        start.seed = gameSeed;
        sendNow(start, true);
        begin();
    }
    const enet_uint32 time = enet_time_get();
    if ((now == State::kPartnered || now == State::kStarted) &&
        (time - lastSent >= kAliveMs || time - lastAlive >= kCountMs)) {
        sayAlive(time);
    }
    if (settings.role == Role::kHost) watchers.service(history, time);
    enet_host_flush(host);
}

void NetSession::sayAlive(std::uint32_t time) {
    lastAlive = time;
    Message alive;
    alive.kind = Message::kAlive;
    alive.reliable = static_cast<std::uint32_t>(seal.reliableSent());
    sendNow(alive, false);
}

void NetSession::checkDeadlines() {
    const enet_uint32 time = enet_time_get();
    const bool late = ENET_TIME_GREATER_EQUAL(time, deadline);
    if (now == State::kConnecting && late) {
        enet_peer_reset(partner);
        partner = nullptr;
        end("cannot reach " + settings.address + ":" + std::to_string(settings.port), kSilent);
        return;
    }
    if (now == State::kGreeting && settings.role == Role::kJoin && late) {
        end("the host did not answer as this game does", kRefused);
        return;
    }
    if (settings.role == Role::kHost) {
        for (std::size_t i = 0; i < candidates.size();) {
            if (ENET_TIME_GREATER_EQUAL(time, candidates[i].deadline)) {
                enet_peer_disconnect_now(candidates[i].peer, kRefused);
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                ++letGo;
            } else {
                ++i;
            }
        }
        // Machines still connecting, or told to go and not gone, hold a slot a short while.
        for (std::size_t i = 0; i < host->peerCount; ++i) {
            ENetPeer* peer = &host->peers[i];
            const bool candidate = std::any_of(candidates.begin(), candidates.end(),
                                               [peer](const Candidate& c) { return c.peer == peer; });
            if (peer == partner || candidate || watchers.has(peer) || peer->state == ENET_PEER_STATE_DISCONNECTED) {
                busySince[i] = 0;
            } else if (busySince[i] == 0) {
                busySince[i] = time | 1u;
            } else if (ENET_TIME_GREATER_EQUAL(time, busySince[i] + kHalfOpenMs)) {
                // Marked `time | 1` (0 is none), the mark may lie a millisecond ahead of a
                // service in the same millisecond: compared as ENet compares times.
                enet_peer_disconnect_now(peer, kRefused);
                busySince[i] = 0;
                ++letGo;
            }
        }
    }
    // Nobody came back in time: the game ends as it would have without waiting.
    if (now == State::kHeld && ENET_TIME_GREATER_EQUAL(time, heldUntil)) {
        now = State::kEnded;
        return;
    }
    if (now != State::kPartnered && now != State::kStarted) return;
    if (time - lastHeard >= settings.timeoutMs) {
        lose("connection lost: nothing heard for " + seconds(settings.timeoutMs), kLost);
        return;
    }
    // ENet keeps reliable messages in order: one that never comes holds back every later one.
    if (theirReliable > seal.reliableOpened()) {
        if (!missing) missingSince = time;
        missing = true;
        if (time - missingSince >= kMissingMs)
            lose("connection lost: messages from the partner never came", kLost);
    } else {
        missing = false;
    }
}

void NetSession::handleConnect(ENetPeer* peer) {
    if (settings.role == Role::kJoin) {
        if (peer != partner || now != State::kConnecting) return;
        enet_peer_ping_interval(partner, kPingMs);
        // ENet drops unreliable packets when the round trip varies, as jitter makes it do;
        // ours are a few dozen bytes and each one counts.
        enet_peer_throttle_configure(partner, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        now = State::kGreeting;
        heardHello = false;
        deadline = enet_time_get() + kProveMs;
        Message hello;
        hello.kind = Message::kHello;
        hello.version = settings.version;
        sendPlain(partner, hello);
        return;
    }
    // Whether it comes to play or to watch, it proves the code first.
    Candidate candidate;
    candidate.peer = peer;
    candidate.deadline = enet_time_get() + kProveMs;
    candidate.handshake = std::make_unique<Handshake>();
    enet_peer_timeout(peer, 0, kProveMs, kProveMs);
    Message hello;
    hello.kind = Message::kHello;
    hello.version = settings.version;
    sendPlain(peer, hello);
    Message offer;
    offer.kind = Message::kOffer;
    offer.salt = salt;
    offer.publicKey = candidate.handshake->publicKey();
    sendPlain(peer, offer);
    candidates.push_back(std::move(candidate));
}

void NetSession::handleReceive(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data, std::size_t size) {
    if (settings.role == Role::kHost) {
        for (Candidate& candidate : candidates) {
            if (candidate.peer != peer) continue;
            if (channel != kReliableChannel || !Message::decode(data, size, decoded)) {
                ++refused;
                return;
            }
            handleCandidate(candidate, decoded);
            return;
        }
        if (watchers.has(peer)) {
            watchers.receive(peer, channel, data, size, enet_time_get());
            return;
        }
    }
    if (peer != partner || now == State::kEnded) {
        ++refused;
        return;
    }
    if (!seal.started()) {
        // The joiner before the host has proved the code: its plain words only.
        if (channel != kReliableChannel || !Message::decode(data, size, decoded)) {
            ++refused;
            return;
        }
        handleGreeting(decoded);
        return;
    }
    const bool reliable = channel == kReliableChannel;
    if (!reliable && channel != kGameChannels[games % 2]) {
        ++refused;
        return;
    }
    const MessageSeal::Opened opened = seal.open(data, size, reliable, channel, bytes);
    if (opened == MessageSeal::Opened::kRefused || !Message::decode(bytes.data(), bytes.size(), decoded)) {
        ++refused;
        return;
    }
    if (opened == MessageSeal::Opened::kMissing) {
        lose("connection lost: messages from the partner never came", kLost);
        return;
    }
    lastHeard = enet_time_get();
    keysShared = true;
    handleMessage(decoded);
}

void NetSession::handleCandidate(Candidate& candidate, const Message& message) {
    ENetPeer* const peer = candidate.peer;
    if (message.kind == Message::kHello && !candidate.heardHello) {
        if (message.protocol != Message::kProtocol || message.version != settings.version) {
            // The host refused this machine, not the hosting: it waits for another.
            why = versionMismatch(message.version, message.protocol, settings.version);
            refuse(peer, Message::kVersionMismatch);
            dropCandidate(peer);
            return;
        }
        candidate.heardHello = true;
        return;
    }
    if (message.kind == Message::kAnswer && candidate.heardHello) {
        Message accept;
        accept.kind = Message::kAccept;
        if (!candidate.handshake->host(codeKey, salt, message.publicKey, message.proof, accept.proof)) {
            why = "a machine gave a wrong join code";
            refuse(peer, Message::kWrongCode);
            dropCandidate(peer);
            return;
        }
        if (message.watch) {
            // Watchers never take the partner's place, nor keep a partner out.
            if (watchers.full()) {
                refuse(peer, Message::kFull);
                dropCandidate(peer);
                return;
            }
            sendPlain(peer, accept);
            const std::unique_ptr<Handshake> proved = std::move(candidate.handshake);
            dropCandidate(peer);
            watchers.add(peer, *proved, enet_time_get());
            return;
        }
        // In a game, a machine that proves the code is the partner come back (its
        // program started again, say, before the old connection was found silent).
        const bool comingBack = now == State::kHeld || gameGoesOn();
        if (!comingBack && (partner || now != State::kWaiting)) {
            refuse(peer, Message::kBusy);
            dropCandidate(peer);
            return;
        }
        if (now == State::kStarted) hold("partner came back");
        sendPlain(peer, accept);
        const std::unique_ptr<Handshake> proved = std::move(candidate.handshake);
        dropCandidate(peer);
        partnered(peer, *proved);
        if (!comingBack) return;
        // Given the game once it is held and its history told.
        now = State::kHeld;
        if (historyTold) resumeGame();
        return;
    }
    // A refusal counts only from the host; anything else out of turn is a stranger's.
    ++refused;
}

void NetSession::handleGreeting(const Message& message) {
    if (now != State::kGreeting) {
        ++refused;
        return;
    }
    switch (message.kind) {
    case Message::kHello:
        if (heardHello) break;
        if (message.protocol != Message::kProtocol || message.version != settings.version) {
            Message refusal;
            refusal.kind = Message::kRefuse;
            refusal.reason = Message::kVersionMismatch;
            refusal.version = settings.version;
            sendPlain(partner, refusal);
            end(versionMismatch(message.version, message.protocol, settings.version), kRefused);
            return;
        }
        heardHello = true;
        return;
    case Message::kOffer: {
        if (!heardHello || handshake) break;
        Handshake::Key key;
        Message answer;
        answer.kind = Message::kAnswer;
        answer.watch = settings.watch;
        handshake = std::make_unique<Handshake>();
        if (!Handshake::stretch(settings.code, message.salt, key) ||
            !handshake->join(key, message.salt, message.publicKey, answer.proof)) {
            end("the host did not answer as this game does", kRefused);
            return;
        }
        answer.publicKey = handshake->publicKey();
        sendPlain(partner, answer);
        return;
    }
    case Message::kAccept:
        if (!handshake) break;
        if (!handshake->hostProved(message.proof)) {
            end("the host does not know the join code", kRefused);
            return;
        }
        partnered(partner, *handshake);
        handshake.reset();
        return;
    case Message::kRefuse:
        end(message.reason == Message::kBusy        ? "the host already has a partner"
            : message.reason == Message::kWrongCode ? "wrong join code"
            : message.reason == Message::kFull      ? "the game has four watchers already"
                                                    : versionMismatch(message.version, message.protocol, settings.version),
            kRefused);
        return;
    default:
        break;
    }
    ++refused;
}

void NetSession::handleMessage(const Message& message) {
    if (watching()) {
        handleWatched(message);
        return;
    }
    const bool joiner = settings.role == Role::kJoin;
    if (message.kind == Message::kAlive) {
        theirReliable = std::max<std::uint64_t>(theirReliable, message.reliable);
        return;
    }
    if (message.kind == Message::kBye) {
        partnerLeft = true;
        partnerSteps = message.step;
        const std::string reason = message.why == Message::kApart
                                       ? std::string("the two games came apart (found by the partner): ") + kKeepReplays
                                   : message.why == Message::kQuit ? "partner left"
                                                                   : "connection lost: the partner heard nothing it could use";
        endedApart = message.why == Message::kApart;
        lose(reason, kQuit);
        return;
    }
    switch (now) {
    case State::kPartnered:
        if (message.kind == Message::kReady) {
            theirReady = message.held;
            return;
        }
        if (message.kind == Message::kStart && joiner && !catchingUp) {
            gameSeed = message.seed;
            history.clear();
            comeBack = false;
            begin();
            return;
        }
        if ((message.kind == Message::kResume || message.kind == Message::kPast) && joiner) {
            catchUp(message);
            return;
        }
        break;
    case State::kStarted:
        // An honest partner sends a few a frame; a flood waits for no one.
        if ((message.kind == Message::kInputs || message.kind == Message::kHash || message.kind == Message::kPause) &&
            received.size() < kMaxWaiting) {
            received.push_back(message);
            return;
        }
        if (message.kind == Message::kInitials) {
            std::memcpy(theirInitials, message.initials, sizeof theirInitials);
            haveInitials = true;
            return;
        }
        // A partner back on the title first says whether it holds start for the next game.
        if (message.kind == Message::kReady) {
            theirReady = message.held;
            return;
        }
        break;
    default:
        break;
    }
    ++refused;
}

void NetSession::handleWatched(const Message& message) {
    switch (message.kind) {
    case Message::kAlive:
        theirReliable = std::max<std::uint64_t>(theirReliable, message.reliable);
        return;
    case Message::kBye:
        end("the host went", kQuit);
        return;
    case Message::kResume:
    case Message::kPast:
    case Message::kKept:
        // A game's messages start with its Resume.
        if (now != State::kStarted && message.kind != Message::kResume) break;
        if (received.size() >= kMaxWatched) {
            end("connection lost: the host's game came faster than it was shown", kLost);
            return;
        }
        if (message.kind == Message::kResume) gameSeed = message.seed;
        now = State::kStarted;
        received.push_back(message);
        return;
    default:
        break;
    }
    ++refused;
}

void NetSession::handleDisconnect(ENetPeer* peer, std::uint32_t data) {
    if (settings.role == Role::kHost && watchers.has(peer)) {
        watchers.gone(peer);
        return;
    }
    if (settings.role == Role::kHost &&
        std::any_of(candidates.begin(), candidates.end(), [peer](const Candidate& c) { return c.peer == peer; })) {
        dropCandidate(peer);
        return;
    }
    if (peer != partner) return;
    partner = nullptr;
    if (now == State::kEnded) return;
    std::string reason;
    if (now == State::kConnecting) reason = "cannot reach " + settings.address + ":" + std::to_string(settings.port);
    else if (now == State::kGreeting && data == kRefused) reason = "partner refused the game";
    // A partner that leaves says so, sealed, first: ENet's word alone may be anyone's.
    else if (data == kSilent) reason = "connection lost: nothing heard for " + seconds(2 * settings.timeoutMs);
    else if (data == kLost) reason = "connection lost: the partner heard nothing";
    else reason = "connection lost: the line was cut";
    lose(reason, kSilent);
}

void NetSession::partnered(ENetPeer* peer, const Handshake& proved) {
    partner = peer;
    seal.start(proved);
    // A new partner counts games from the first, as the host's words to it do.
    games = 0;
    // The host's proof reached the joiner once the joiner's first sealed word comes.
    keysShared = settings.role == Role::kJoin;
    now = State::kPartnered;
    lastHeard = lastSent = enet_time_get();
    theirReliable = 0;
    missing = false;
    partnerLeft = false;
    catchingUp = false;
    enet_peer_timeout(partner, 0, 2 * settings.timeoutMs, 2 * settings.timeoutMs);
    enet_peer_ping_interval(partner, kPingMs);
    enet_peer_throttle_configure(partner, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    if (ourReady) sayReady();
}

void NetSession::dropCandidate(ENetPeer* peer) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [peer](const Candidate& c) { return c.peer == peer; }),
                     candidates.end());
}

void NetSession::begin() {
    now = State::kStarted;
    inPlay = true;
    catchingUp = false;
    if (partner) enet_peer_ping_interval(partner, kGamePingMs);
    ++games;
    // What the partner held for this game is spent; it tells again for the next one.
    theirReady = false;
    haveInitials = false;
    received.clear();
}

void NetSession::backToTitle() {
    if (now != State::kStarted) return;
    if (watching()) {
        // What the last game left is dropped; the next one's, come meanwhile, stays.
        const auto next = std::find_if(received.begin(), received.end(),
                                       [](const Message& m) { return m.kind == Message::kResume; });
        received.erase(received.begin(), next);
        if (received.empty()) now = State::kPartnered;
        return;
    }
    now = State::kPartnered;
    ourReady = false;
    received.clear();
    if (partner) enet_peer_ping_interval(partner, kPingMs);
}

void NetSession::again() {
    if (now != State::kEnded || !host) return;
    if (partner) enet_peer_reset(partner);
    forgetPartner();
    handshake.reset();
    heardHello = false;
    partnerLeft = false;
    endedApart = false;
    ourReady = false;
    catchingUp = false;
    comeBack = false;
    received.clear();
    if (settings.role == Role::kHost) return;
    const bool wrongCode = why == "wrong join code";
    why.clear();
    if (wrongCode) {
        settings.code.clear();
        now = State::kCode;
    } else if (!connect()) {
        end("cannot open a network connection", kSilent);
    }
}

void NetSession::forgetPartner() {
    partner = nullptr;
    seal.stop();
    now = State::kWaiting;
    theirReady = false;
}

void NetSession::lose(const std::string& reason, Goodbye goodbye) {
    if (gameGoesOn()) {
        hold(reason);
        return;
    }
    // Before a game the host simply waits for the next partner.
    if (settings.role == Role::kHost && now != State::kStarted) {
        why = reason;
        if (partner) enet_peer_disconnect_later(partner, goodbye);
        forgetPartner();
        return;
    }
    end(reason, goodbye);
}

bool NetSession::gameGoesOn() const {
    // A game whose two machines came apart is over; any other may go on.
    return settings.role == Role::kHost && now == State::kStarted && inPlay && !endedApart;
}

void NetSession::hold(const std::string& reason) {
    why = reason;
    // Let go at once: a partner coming back from the same address must hear nothing
    // more of the old connection, not even its goodbye.
    if (partner) enet_peer_reset(partner);
    partner = nullptr;
    seal.stop();
    keysShared = false;
    theirReady = false;
    missing = false;
    // What came before the goodbye (the inputs a leaving partner flushed) is still the
    // game's: it says where both keep it.
    now = State::kHeld;
    heldUntil = enet_time_get() + kComeBackMs;
    historyTold = false;
}

void NetSession::gameHeld() {
    if (now != State::kHeld) return;
    historyTold = true;
    if (partner) resumeGame();
}

void NetSession::resumeGame() {
    Message resume;
    resume.kind = Message::kResume;
    resume.seed = gameSeed;
    resume.step = history.steps();
    sendNow(resume, true);
    history.packEach(0, [this](const Message& past) { sendNow(past, true); });
    begin();
    comeBack = true;
    ++returns;
    why.clear();
}

void NetSession::catchUp(const Message& message) {
    if (message.kind == Message::kResume && !catchingUp) {
        gameSeed = message.seed;
        resumeAt = message.step;
        history.clear();
        catchingUp = true;
    } else if (message.kind != Message::kPast || !catchingUp) {
        ++refused;
        return;
    } else if (!history.take(message) || history.steps() > resumeAt) {
        lose("connection lost: the host's game could not be followed", kLost);
        return;
    }
    if (history.steps() < resumeAt) return;
    begin();
    comeBack = true;
    ++returns;
}

void NetSession::kept(std::uint32_t steps) {
    if (settings.role == Role::kHost) watchers.gameKept(steps);
}

void NetSession::confirmed(const StepInputs& inputs) {
    if (settings.role == Role::kHost && (now == State::kStarted || now == State::kHeld)) history.add(inputs);
}

bool NetSession::partnerAway(double& secondsLeft) const {
    if (now != State::kHeld) return false;
    const enet_uint32 time = enet_time_get();
    secondsLeft = ENET_TIME_GREATER_EQUAL(time, heldUntil) ? 0.0 : (heldUntil - time) / 1000.0;
    return true;
}

void NetSession::stopWaiting() {
    if (now == State::kHeld) now = State::kEnded;
}

void NetSession::end(const std::string& reason, Goodbye goodbye) {
    why = reason;
    now = State::kEnded;
    // What is queued (a refusal, a goodbye) still goes out before ENet's.
    if (partner) enet_peer_disconnect_later(partner, goodbye);
}

void NetSession::send(const Message& message, bool reliable) {
    if (now != State::kStarted) return;
    // The count goes in the datagram the game's message takes anyway.
    const std::uint32_t time = enet_time_get();
    if (!reliable && keysShared && time - lastAlive >= kCountMs - kCountEarlyMs) sayAlive(time);
    sendNow(message, reliable);
}

void NetSession::sendNow(const Message& message, bool reliable) {
    if (!partner || !seal.started()) return;
    // The joiner may not have the keys yet: an unsequenced message could overtake the
    // host's proof on its way, and be dropped there for a forgery.
    if (!reliable && !keysShared) return;
    message.encode(bytes);
    const enet_uint8 channel = reliable ? kReliableChannel : kGameChannels[games % 2];
    seal.seal(bytes, reliable, channel, wire);
    ENetPacket* packet = enet_packet_create(wire.data(), wire.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(partner, channel, packet) < 0) enet_packet_destroy(packet);
    lastSent = enet_time_get();
}

void NetSession::sendPlain(ENetPeer* peer, const Message& message) {
    message.encode(bytes);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, kReliableChannel, packet) < 0) enet_packet_destroy(packet);
}

void NetSession::refuse(ENetPeer* peer, Message::Refusal reason) {
    Message refusal;
    refusal.kind = Message::kRefuse;
    refusal.reason = reason;
    refusal.version = settings.version;
    sendPlain(peer, refusal);
    enet_peer_disconnect_later(peer, kRefused);
}

void NetSession::sayBye(Message::Reason reason, std::uint32_t keptSteps) {
    Message bye;
    bye.kind = Message::kBye;
    bye.why = reason;
    bye.step = std::min(keptSteps, Message::kMaxStep);
    sendNow(bye, true);
}

void NetSession::setReady(bool held) {
    // A watcher holds nothing for the players.
    if (watching()) return;
    const bool changed = held != ourReady;
    ourReady = held;
    // Said once: a word repeated while the host's start is on its way would reach the
    // host in the game and count for the next one.
    if (now == State::kPartnered && changed) sayReady();
}

void NetSession::sayReady() {
    Message ready;
    ready.kind = Message::kReady;
    ready.held = ourReady;
    sendNow(ready, true);
}

void NetSession::sendInitials(const char initials[Message::kInitialsLength]) {
    Message message;
    message.kind = Message::kInitials;
    std::memcpy(message.initials, initials, sizeof message.initials);
    send(message, true);
}

bool NetSession::partnerInitials(char initials[Message::kInitialsLength]) const {
    if (haveInitials) std::memcpy(initials, theirInitials, sizeof theirInitials);
    return haveInitials;
}

bool NetSession::partnerKept(std::uint32_t& steps) const {
    if (partnerLeft) steps = partnerSteps;
    return partnerLeft;
}

void NetSession::giveUp(std::uint32_t keptSteps) {
    if (now != State::kStarted) return;
    sayBye(Message::kLost, keptSteps);
    lose("connection lost: the partner sent nothing for 10 s", kLost);
}

void NetSession::leave(Goodbye goodbye, std::uint32_t keptSteps) {
    if (!host || !partner) {
        if (now != State::kEnded) why = "you left";
        now = State::kEnded;
        return;
    }
    if (now != State::kEnded) sayBye(Message::kQuit, keptSteps);
    enet_peer_disconnect_later(partner, goodbye);
    ENetEvent event;
    const enet_uint32 until = enet_time_get() + kGoodbyeMs;
    while (partner && ENET_TIME_LESS(enet_time_get(), until) && enet_host_service(host, &event, kGoodbyeWaitMs) >= 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == partner) partner = nullptr;
    }
    if (partner) enet_peer_reset(partner);
    partner = nullptr;
    if (now != State::kEnded) why = "you left";
    now = State::kEnded;
}

void NetSession::apart(std::uint32_t step) {
    const std::string reason = "the two games came apart at step " + std::to_string(step) + ": " + kKeepReplays;
    if (now != State::kEnded) {
        sayBye(Message::kApart, 0);
        end(reason, kApart);
    }
    // Found by the partner first: now the step is known here too.
    else if (endedApart) why = reason;
}

int NetSession::port() const {
    return settings.role == Role::kHost && host ? host->address.port : settings.port;
}

std::string NetSession::partnerAddress() const {
    if (!partner || now == State::kConnecting) return std::string();
    char name[64] = "";
    enet_address_get_host_ip(&partner->address, name, sizeof name);
    return std::string(name) + ":" + std::to_string(partner->address.port);
}

std::uint32_t NetSession::bytesSent() const { return host ? host->totalSentData : 0; }

std::uint32_t NetSession::datagramsSent() const { return host ? host->totalSentPackets : 0; }

std::uint32_t NetSession::bytesReceived() const { return host ? host->totalReceivedData : 0; }

std::uint32_t NetSession::datagramsReceived() const { return host ? host->totalReceivedPackets : 0; }

int NetSession::roundTripMs() const { return partner ? static_cast<int>(partner->roundTripTime) : 0; }

std::string NetSession::versionMismatch(const std::string& theirVersion, int theirProtocol, const std::string& ours) {
    // The protocols only where they tell the two apart, so the line fits a title.
    const bool protocols = theirProtocol != Message::kProtocol;
    return "versions differ: partner " + (theirVersion.empty() ? std::string("?") : theirVersion) +
           (protocols ? " (" + protocolText(theirProtocol) + ")" : std::string()) + ", here " + ours +
           (protocols ? " (" + protocolText(Message::kProtocol) + ")" : std::string());
}
