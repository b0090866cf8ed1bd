#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Runs `pump` until `done` holds or `limit` seconds of wall time passed; true when it
// held. For tests of real connections: they poll, never sleep a fixed time.
inline bool until(const std::function<bool()>& done, double limit, const std::function<void()>& pump) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
        pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
