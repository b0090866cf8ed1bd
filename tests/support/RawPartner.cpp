/*
 * Plays the joining side of the handshake over one ENet connection. greet stores the code and
 * sends a plain hello; pump then reacts to the host's plain offer, accept or refusal. Once the
 * seal has started, pump takes each later packet as sealed and adds those that open and decode to
 * `heard`. Events are handled only inside pump, so a test has to keep calling it for anything to
 * progress.
 */
#include "support/RawPartner.h"

#include <enet/enet.h>

RawPartner::RawPartner(int port) {
    enet_initialize();
    host = enet_host_create(nullptr, 1, 3, 0, 0);
    if (!host) return;
    ENetAddress address;
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    // This only begins the connection; connected() turns true when a later pump meets the connect
    // event.
    peer = enet_host_connect(host, &address, 3, 0);
}

RawPartner::~RawPartner() {
    // A peer whose disconnect event was seen has already been reset by ENet, so it is left alone.
    // The peer goes before the host that owns its memory.
    if (peer && !gone) enet_peer_reset(peer);
    if (host) enet_host_destroy(host);
    enet_deinitialize();
}

void RawPartner::pump() {
    if (!host) return;
    ENetEvent event;
    while (enet_host_service(host, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) isConnected = true;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) gone = true;
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        // The channel alone tells the seal which kind of message it opens, the same rule that
        // sendSealed uses when sealing.
        const bool reliable = event.channelID == 0;
        Message message;
        if (seal.started()) {
            if (seal.open(event.packet->data, event.packet->dataLength, reliable, event.channelID, bytes) !=
                    MessageSeal::Opened::kRefused &&
                Message::decode(bytes.data(), bytes.size(), message))
                heard.push_back(message);
        } else if (Message::decode(event.packet->data, event.packet->dataLength, message)) {
            // With an empty code the offer stays unanswered, and `answered` keeps a second offer
            // from running the handshake again.
            if (message.kind == Message::kOffer && !code.empty() && !answered) {
                Handshake::Key key;
                Message answer;
                answer.kind = Message::kAnswer;
                answer.watch = watch;
                if (Handshake::stretch(code, message.salt, key) &&
                    handshake.join(key, message.salt, message.publicKey, answer.proof)) {
                    answer.publicKey = handshake.publicKey();
                    sendPlain(answer);
                    answered = true;
                }
            } else if (message.kind == Message::kAccept && answered && handshake.hostProved(message.proof)) {
                // From the next packet on, accepted() is true and plain messages are no longer
                // decoded.
                seal.start(handshake);
            } else if (message.kind == Message::kRefuse) {
                wasRefused = true;
                refusal = message.reason;
            }
        }
        enet_packet_destroy(event.packet);
    }
    enet_host_flush(host);
}

void RawPartner::greet(const std::string& version, const std::string& joinCode) {
    code = joinCode;
    Message hello;
    hello.kind = Message::kHello;
    hello.version = version;
    sendPlain(hello);
}

bool RawPartner::refused(Message::Refusal& reason) const {
    if (wasRefused) reason = refusal;
    return wasRefused;
}

void RawPartner::sendPlain(const Message& message) {
    message.encode(bytes);
    sendBytes(bytes, 0, true);
}

void RawPartner::sendSealed(const Message& message, int channel) {
    message.encode(bytes);
    seal.seal(bytes, channel == 0, static_cast<std::uint8_t>(channel), wire);
    sendBytes(wire, channel, channel == 0);
}

void RawPartner::sendBytes(const std::vector<std::uint8_t>& data, int channel, bool reliable) {
    if (!peer) return;
    ENetPacket* packet =
        enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    // ENet takes the packet over only when the send succeeds; after a failure it still belongs to
    // the caller.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
    enet_host_flush(host);
}
