#pragma once

struct Message;

// Where a network game's messages leave for the partner: ENet between two machines,
// an in-memory network in the tests. Reliable messages arrive once and in order;
// the others may be lost, doubled or overtaken.
class Link {
public:
    virtual ~Link() = default;
    virtual void send(const Message& message, bool reliable) = 0;
};
