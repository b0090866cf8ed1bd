#pragma once

#include <cstdint>
#include <vector>

// Sends raw datagrams from a plain socket to a UDP port on 127.0.0.1, as a stranger would.
class LoopbackSender {
public:
    LoopbackSender();
    ~LoopbackSender();
    LoopbackSender(const LoopbackSender&) = delete;
    LoopbackSender& operator=(const LoopbackSender&) = delete;
    void send(int port, const std::vector<std::uint8_t>& bytes) const;

private:
    int s;
};
