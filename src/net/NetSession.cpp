#include "net/NetSession.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <cstring>

namespace {

constexpr std::size_t kChannels = 3;
constexpr enet_uint8 kReliableChannel = 0;
// Unsequenced messages take turns between two channels game by game, so one of the
// last game overtaken by the start of the next is not taken for the new game's.
// (Reliable ones cannot be: they come in order, before the partner's start.)
// By the count of games started: the first on 1, the second on 2, the third on 1...
constexpr enet_uint8 kGameChannels[2] = {2, 1};
// The partner, and room to turn one more machine away with a word rather than silence.
constexpr std::size_t kPeers = 2;
// Pings keep the round trip fresh on the title, where little else is sent.
constexpr enet_uint32 kPingMs = 250;
// A machine that connects but does not say hello as this game does is let go.
constexpr enet_uint32 kHelloMs = 5000;
// How long leaving waits for the partner to hear the goodbye.
constexpr enet_uint32 kGoodbyeMs = 1000;
constexpr enet_uint32 kGoodbyeWaitMs = 10;
// Game messages kept for the game between two of its frames.
constexpr std::size_t kMaxWaiting = 256;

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

// What the players can do for a bug that made two games of one.
const char* const kKeepReplays = "keep both machines' last.replay";

std::string protocolText(int protocol) { return "protocol " + std::to_string(protocol); }

}  // namespace

NetSession::NetSession() { received.reserve(16); }

NetSession::~NetSession() {
    if (partner) leave(kQuit);
    if (host) enet_host_destroy(host);
    if (libraryUp) stopLibrary();
}

bool NetSession::open(const Settings& wanted, std::string& reason) {
    settings = wanted;
    if (host) {
        reason = "a network game is already open";
        return false;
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
        host = enet_host_create(&address, kPeers, kChannels, 0, 0);
        if (!host) {
            reason = "cannot listen on UDP port " + std::to_string(settings.port) + " (is another program using it?)";
            return false;
        }
        now = State::kWaiting;
        return true;
    }
    ENetAddress local;
    local.host = ENET_HOST_ANY;
    local.port = 0;
    if (!settings.localAddress.empty()) enet_address_set_host_ip(&local, settings.localAddress.c_str());
    host = enet_host_create(&local, 1, kChannels, 0, 0);
    partner = host ? enet_host_connect(host, &address, kChannels, 0) : nullptr;
    if (!partner) {
        reason = "cannot open a network connection";
        return false;
    }
    enet_peer_timeout(partner, 0, settings.timeoutMs, settings.timeoutMs);
    now = State::kConnecting;
    return true;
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
    if (now == State::kGreeting && !heardHello && ENET_TIME_GREATER_EQUAL(enet_time_get(), helloDeadline)) {
        if (settings.role == Role::kHost) {
            enet_peer_disconnect_now(partner, kRefused);
            forgetPartner();
        } else {
            end("the host did not answer as this game does", kRefused);
        }
    }
    // The host decides: both held start, here is the seed.
    if (settings.role == Role::kHost && now == State::kPartnered && ourReady && theirReady) {
        gameSeed = settings.newSeed ? settings.newSeed() : 0;
        Message start;
        start.kind = Message::kStart;
        start.seed = gameSeed;
        sendNow(start, true);
        begin();
    }
    enet_host_flush(host);
}

void NetSession::handleConnect(ENetPeer* peer) {
    if (settings.role == Role::kHost && (partner || now != State::kWaiting)) {
        // A third machine: told why, then let go once the word is out.
        Message busy;
        busy.kind = Message::kRefuse;
        busy.reason = Message::kBusy;
        busy.version = settings.version;
        busy.encode(bytes);
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(peer, kReliableChannel, packet) < 0) enet_packet_destroy(packet);
        enet_peer_disconnect_later(peer, kRefused);
        return;
    }
    if (settings.role == Role::kJoin && peer != partner) return;
    partner = peer;
    enet_peer_timeout(partner, 0, settings.timeoutMs, settings.timeoutMs);
    enet_peer_ping_interval(partner, kPingMs);
    // ENet drops unreliable packets when the round trip varies, as jitter makes it do;
    // ours are a few dozen bytes and each one counts.
    enet_peer_throttle_configure(partner, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    now = State::kGreeting;
    heardHello = false;
    helloDeadline = enet_time_get() + kHelloMs;
    Message hello;
    hello.kind = Message::kHello;
    hello.version = settings.version;
    sendNow(hello, true);
}

void NetSession::handleReceive(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data, std::size_t size) {
    const bool lastGames = channel != kReliableChannel && channel != kGameChannels[games % 2];
    if (peer != partner || now == State::kEnded || lastGames || !Message::decode(data, size, decoded)) {
        ++refused;
        return;
    }
    handleMessage(decoded);
}

void NetSession::handleMessage(const Message& message) {
    const bool joiner = settings.role == Role::kJoin;
    switch (now) {
    case State::kGreeting:
        if (message.kind == Message::kHello) {
            if (message.protocol != Message::kProtocol || message.version != settings.version) {
                Message refusal;
                refusal.kind = Message::kRefuse;
                refusal.reason = Message::kVersionMismatch;
                refusal.version = settings.version;
                sendNow(refusal, true);
                const std::string reason = versionMismatch(message.version, message.protocol, settings.version);
                if (joiner) {
                    end(reason, kRefused);
                    return;
                }
                // The host refused this partner, not the hosting: it waits for another.
                why = reason;
                enet_peer_disconnect_later(partner, kRefused);
                forgetPartner();
                return;
            }
            heardHello = true;
            now = State::kPartnered;
            if (ourReady) sayReady();
            return;
        }
        if (message.kind == Message::kRefuse) {
            end(message.reason == Message::kBusy ? "the host already has a partner"
                                                 : versionMismatch(message.version, message.protocol, settings.version),
                kRefused);
            return;
        }
        break;
    case State::kPartnered:
        if (message.kind == Message::kReady) {
            theirReady = message.held;
            return;
        }
        if (message.kind == Message::kStart && joiner) {
            gameSeed = message.seed;
            begin();
            return;
        }
        break;
    case State::kStarted:
        // An honest partner sends a few a frame; a flood waits for no one.
        if ((message.kind == Message::kInputs || message.kind == Message::kHash) && received.size() < kMaxWaiting) {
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

void NetSession::handleDisconnect(ENetPeer* peer, std::uint32_t data) {
    if (peer != partner) return;
    partner = nullptr;
    if (now == State::kEnded) return;
    std::string reason;
    if (now == State::kConnecting) {
        reason = "cannot reach " + settings.address + ":" + std::to_string(settings.port);
    } else {
        switch (data) {
        case kQuit: reason = "partner left"; break;
        case kRefused: reason = "partner refused the game"; break;
        case kApart:
            reason = std::string("the two games came apart (found by the partner): ") + kKeepReplays;
            endedApart = true;
            break;
        default:
            reason = "connection lost: nothing heard for " + std::to_string(settings.timeoutMs / 1000) + " s";
            break;
        }
    }
    // Before a game the host simply waits for the next partner.
    if (settings.role == Role::kHost && now != State::kStarted) {
        why = reason;
        forgetPartner();
        return;
    }
    end(reason, kSilent);
}

void NetSession::begin() {
    now = State::kStarted;
    ++games;
    // What the partner held for this game is spent; it tells again for the next one.
    theirReady = false;
    haveInitials = false;
    received.clear();
}

void NetSession::backToTitle() {
    if (now != State::kStarted) return;
    now = State::kPartnered;
    ourReady = false;
    received.clear();
}

void NetSession::forgetPartner() {
    partner = nullptr;
    now = State::kWaiting;
    theirReady = false;
    heardHello = false;
}

void NetSession::end(const std::string& reason, Goodbye goodbye) {
    why = reason;
    now = State::kEnded;
    // What is queued (a refusal) still goes out before the goodbye.
    if (partner) enet_peer_disconnect_later(partner, goodbye);
}

void NetSession::send(const Message& message, bool reliable) {
    if (now == State::kStarted) sendNow(message, reliable);
}

void NetSession::sendNow(const Message& message, bool reliable) {
    if (!partner) return;
    message.encode(bytes);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet && enet_peer_send(partner, reliable ? kReliableChannel : kGameChannels[games % 2], packet) < 0)
        enet_packet_destroy(packet);
}

void NetSession::setReady(bool held) {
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

void NetSession::leave(Goodbye goodbye) {
    if (!host || !partner) return;
    enet_peer_disconnect(partner, goodbye);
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
    if (now != State::kEnded) end(reason, kApart);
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

int NetSession::roundTripMs() const { return partner ? static_cast<int>(partner->roundTripTime) : 0; }

std::string NetSession::versionMismatch(const std::string& theirVersion, int theirProtocol, const std::string& ours) {
    // The protocols only where they tell the two apart, so the line fits a title.
    const bool protocols = theirProtocol != Message::kProtocol;
    return "versions differ: partner " + (theirVersion.empty() ? std::string("?") : theirVersion) +
           (protocols ? " (" + protocolText(theirProtocol) + ")" : std::string()) + ", here " + ours +
           (protocols ? " (" + protocolText(Message::kProtocol) + ")" : std::string());
}
