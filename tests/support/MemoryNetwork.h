#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "net/Connection.h"
#include "net/Message.h"
#include "support/relay/ImpairedPath.h"

// Two machines' network in one test, on the test's own clock: messages are encoded,
// held on an impaired path and decoded on arrival, so the wire format is used for real.
// Each machine's end is its connection: leaving sends a goodbye with the steps kept,
// which closes the partner's end when it arrives; the games found apart close both
// ends at once.
class MemoryNetwork {
public:
    static constexpr std::uint32_t kNoStep = 0xFFFFFFFFu;

    struct End : Connection {
        MemoryNetwork* network = nullptr;
        int side = 0;
        std::vector<Message> inbox;
        bool isClosed = false;
        // The step this machine found the games apart at, or kNoStep.
        std::uint32_t apartAt = kNoStep;
        bool left = false;
        // The partner's goodbye came: it kept the game to this step.
        bool partnerLeft = false;
        std::uint32_t partnerSteps = 0;

        void send(const Message& message, bool reliable) override;
        void service() override {}
        std::vector<Message>& gameMessages() override { return inbox; }
        bool closed() const override { return isClosed; }
        void apart(std::uint32_t step) override;
        void quit(std::uint32_t keptSteps) override;
        void giveUp(std::uint32_t keptSteps) override { quit(keptSteps); }
        bool partnerKept(std::uint32_t& steps) const override {
            if (partnerLeft) steps = partnerSteps;
            return partnerLeft;
        }
        int localHero() const override { return side; }
        std::uint32_t seed() const override { return network->gameSeed; }
    };

    MemoryNetwork(const ImpairedPath::Settings& path, std::uint32_t seed, std::uint32_t gameSeed = 1);

    // The connection machine `side` (0 host, 1 joiner) plays through.
    End& end(int side) { return ends[side]; }
    void setTime(double now) { clock = now; }
    // Puts every message that has arrived by now in its receiver's inbox.
    void deliver();
    // When the next message arrives (a very large time when none is on the way).
    double nextArrival() const;
    int undecodable() const { return refused; }

private:
    struct Packet {
        double at;
        std::uint64_t order;
        int to;
        std::vector<std::uint8_t> bytes;
        bool operator>(const Packet& o) const { return at != o.at ? at > o.at : order > o.order; }
    };

    void post(int from, const Message& message, bool reliable);
    void close();

    End ends[2];
    ImpairedPath paths[2];
    std::priority_queue<Packet, std::vector<Packet>, std::greater<Packet>> onTheWay;
    std::uint32_t gameSeed;
    double clock = 0.0;
    std::uint64_t sent = 0;
    int refused = 0;
    Message decoded;
    std::vector<std::uint8_t> buffer;
};
