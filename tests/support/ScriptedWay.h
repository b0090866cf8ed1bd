#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "router/PortMapper.h"

// A router as a test wants it: it opens or refuses, answers at once or when let go,
// and counts what it is asked. Its script is shared between the test and the way,
// which the RouterPort owns.
class ScriptedWay : public PortMapper {
public:
    struct Script {
        std::mutex lock;
        std::condition_variable changed;
        bool opens = true;
        bool holds = false;
        std::string address = "198.51.100.20";
        // The port opened outside; 0: the one asked for.
        int outsidePort = 0;
        int leaseSeconds = 1200;
        int asked = 0;
        int opened = 0;
        int closed = 0;

        void set(const std::function<void(Script&)>& change) {
            std::lock_guard<std::mutex> guard(lock);
            change(*this);
            changed.notify_all();
        }
        int count(const int Script::*field) {
            std::lock_guard<std::mutex> guard(lock);
            return this->*field;
        }
    };

    ScriptedWay(const char* label, std::shared_ptr<Script> script) : label(label), script(std::move(script)) {}

    bool open(int port, int, Clock::time_point, Opened& opened, std::string& why) override {
        std::unique_lock<std::mutex> lock(script->lock);
        ++script->asked;
        script->changed.wait(lock, [this] { return !script->holds; });
        if (!script->opens) {
            why = "refused";
            return false;
        }
        ++script->opened;
        opened = {script->address, script->outsidePort ? script->outsidePort : port, script->leaseSeconds};
        return true;
    }
    void close(Clock::time_point) override {
        script->set([](Script& s) { ++s.closed; });
    }
    const char* name() const override { return label; }

private:
    const char* label;
    std::shared_ptr<Script> script;
};
