/*
 * Keeps a list of connected watchers and feeds each one the current game over its own sealed,
 * reliable stream. The game calls only change shared counters and flags. service() compares them
 * with what each watcher has had and sends the difference, so a new game or a late arrival needs
 * no special call. Incoming packets only refresh a watcher's clock, remove it or are counted as
 * refused. Sending and receiving share the same scratch buffers, so their contents last only until
 * the next message.
 */
#include "net/Watchers.h"

#include <enet/enet.h>

#include <algorithm>

#include "net/NetSession.h"

namespace {
// Everything to a watcher goes reliable, in order, on the first channel.
constexpr enet_uint8 kReliableChannel = 0;
}  // namespace

bool Watchers::has(const ENetPeer* peer) const {
    return std::any_of(list.begin(), list.end(), [peer](const Watcher& w) { return w.peer == peer; });
}

void Watchers::add(ENetPeer* peer, const Handshake& proved, std::uint32_t now) {
    Watcher watcher;
    watcher.peer = peer;
    watcher.seal = std::make_unique<MessageSeal>();
    watcher.seal->start(proved);
    // All three clocks start at now; left at 0, the first service() could count the newcomer as
    // silent for the whole timeout.
    watcher.lastHeard = watcher.lastSent = watcher.lastHistory = now;
    // Our own deadline comes first; ENet's is only a backstop.
    enet_peer_timeout(peer, 0, 2 * timeoutMs, 2 * timeoutMs);
    list.push_back(std::move(watcher));
}

void Watchers::receive(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data, std::size_t size,
                       std::uint32_t now) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Watcher& watcher = list[i];
        if (watcher.peer != peer) continue;
        const bool reliable = channel == kReliableChannel;
        // A refused packet leaves lastHeard alone, so a watcher sending nothing else still times
        // out.
        if (watcher.seal->open(data, size, reliable, channel, plain) != MessageSeal::Opened::kOk ||
            !Message::decode(plain.data(), plain.size(), message)) {
            ++refusedCount;
            return;
        }
        if (message.kind == Message::kAlive) {
            watcher.lastHeard = now;
        } else if (message.kind == Message::kBye) {
            // Gone at once: nothing more is sent to it.
            drop(i, NetSession::kQuit);
        } else {
            ++refusedCount;
        }
        // Leaving here matters after a drop: the erase has invalidated `watcher` and shifted the
        // indexes.
        return;
    }
}

void Watchers::gone(ENetPeer* peer) {
    list.erase(std::remove_if(list.begin(), list.end(), [peer](const Watcher& w) { return w.peer == peer; }), list.end());
}

// Raising the number is enough to restart everyone: each watcher's own game number now differs,
// and service() answers with a Resume.
void Watchers::gameBegins(std::uint32_t gameSeed) {
    ++games;
    seed = gameSeed;
    kept = false;
    keptSteps = 0;
}

// Only the first call for a game counts. service() must run before the next gameBegins, or
// watchers move on without their Kept.
void Watchers::gameKept(std::uint32_t steps) {
    if (games == 0 || kept) return;
    kept = true;
    keptSteps = steps;
}

void Watchers::send(Watcher& watcher, const Message& what, std::uint32_t now) {
    what.encode(plain);
    watcher.seal->seal(plain, true, kReliableChannel, wire);
    ENetPacket* packet = enet_packet_create(wire.data(), wire.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet only once it is queued; on failure it is still ours to free.
    if (packet && enet_peer_send(watcher.peer, kReliableChannel, packet) < 0) enet_packet_destroy(packet);
    watcher.lastSent = now;
}

void Watchers::sendHistory(Watcher& watcher, const GameHistory& history, std::uint32_t now) {
    watcher.sent = history.packEach(watcher.sent, [&](const Message& past) { send(watcher, past, now); });
    watcher.lastHistory = now;
}

// Exact only up to kMaxBacklog, which is all the caller's comparison needs.
std::size_t Watchers::backlog(ENetPeer* peer) {
    std::size_t bytes = peer->reliableDataInTransit;
    // Our packets are small: a long queue is the sign, so stop counting past the bound.
    ENetList& queued = peer->outgoingCommands;
    for (ENetListIterator at = enet_list_begin(&queued); at != enet_list_end(&queued) && bytes <= kMaxBacklog;
         at = enet_list_next(at)) {
        bytes += reinterpret_cast<const ENetOutgoingCommand*>(at)->fragmentLength;
    }
    return bytes;
}

// ENet raises no disconnect event for this call, so the entry is erased here.
void Watchers::drop(std::size_t at, std::uint32_t why) {
    enet_peer_disconnect_now(list[at].peer, why);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

void Watchers::service(const GameHistory& history, std::uint32_t now) {
    // The index advances only for a watcher that stays, since a drop moves the next one into slot
    // i.
    for (std::size_t i = 0; i < list.size();) {
        Watcher& watcher = list[i];
        // Unsigned subtraction survives the clock's wrap: heard at 4294967290, now 10, gives 16
        // ms.
        if (now - watcher.lastHeard >= timeoutMs || backlog(watcher.peer) > kMaxBacklog) {
            drop(i, NetSession::kLost);
            ++letGoCount;
            continue;
        }
        // One coming in once the game is over waits for the next.
        if (games != 0 && watcher.game != games && !kept) {
            watcher.game = games;
            watcher.sent = 0;
            watcher.keptSent = false;
            Message resume;
            resume.kind = Message::kResume;
            resume.seed = seed;
            resume.step = history.steps();
            send(watcher, resume, now);
            sendHistory(watcher, history, now);
        }
        if (games != 0 && watcher.game == games) {
            // The rest of a kept game goes at once.
            if (kept || now - watcher.lastHistory >= kSendMs) sendHistory(watcher, history, now);
            // Follows the last history on the same ordered channel, so the steps arrive before the
            // word that the game is over.
            if (kept && !watcher.keptSent) {
                Message over;
                over.kind = Message::kKept;
                over.step = keptSteps;
                send(watcher, over, now);
                watcher.keptSent = true;
            }
        }
        if (now - watcher.lastSent >= kAliveMs) {
            Message alive;
            alive.kind = Message::kAlive;
            alive.reliable = static_cast<std::uint32_t>(watcher.seal->reliableSent());
            send(watcher, alive, now);
        }
        ++i;
    }
}

void Watchers::leave() {
    Message bye;
    bye.kind = Message::kBye;
    bye.why = Message::kQuit;
    for (Watcher& watcher : list) {
        send(watcher, bye, 0);
        // Disconnects only after the queued goodbye has gone out; an immediate disconnect would
        // discard it.
        enet_peer_disconnect_later(watcher.peer, NetSession::kQuit);
    }
    list.clear();
}
