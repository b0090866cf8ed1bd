/*
 * Opens a port on the home router from a worker thread, so that callers don't wait for the router
 * while it is asked. open() starts the thread, which tries each way in order, holds the first that
 * gives a reachable address and renews it until release() is called. Both sides meet in Shared,
 * under its lock: the worker writes the answer there and answer() copies it out. The destructor
 * releases the port and waits a limited time for the worker to finish.
 */
#include "router/RouterPort.h"

#include <arpa/inet.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

#include "router/NatPmpMapper.h"
#include "router/UpnpMapper.h"

namespace {

using Clock = PortMapper::Clock;

// Blocks of IPv4 addresses that no friend on the internet reaches.
struct Block {
    // In host byte order, as ipv4() gives its value, so that shifting right leaves the leading
    // bits.
    std::uint32_t first;
    int bits;
};
const Block kUnreachable[] = {
    {0x00000000, 8},   // "this network"
    {0x0A000000, 8},   // private
    {0x64400000, 10},  // the providers' shared NAT
    {0x7F000000, 8},   // loopback
    {0xA9FE0000, 16},  // link-local
    {0xAC100000, 12},  // private
    {0xC0A80000, 16},  // private
    {0xE0000000, 3},   // multicast, reserved, broadcast
};

// Accepts dotted IPv4 text only; a name, an empty string or IPv6 gives false and leaves `value`
// alone.
bool ipv4(const std::string& address, std::uint32_t& value) {
    in_addr parsed{};
    if (address.size() >= INET_ADDRSTRLEN || inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
    value = ntohl(parsed.s_addr);
    return true;
}

}  // namespace

// Owned by the object and the worker together, so a detached worker can still use it after the
// RouterPort is gone.
struct RouterPort::Shared {
    std::mutex lock;
    std::condition_variable changed;
    Answer answer;
    Clock::time_point deadline;
    bool releasing = false;
    bool finished = false;
};

RouterPort::RouterPort() : shared(std::make_shared<Shared>()) {}

RouterPort::~RouterPort() {
    // No thread was started, so there is no port to take back.
    if (!worker.joinable()) return;
    release();
    std::unique_lock<std::mutex> lock(shared->lock);
    // Still asking, the thread takes the port back as soon as it has it.
    const auto until = std::max(Clock::now(), shared->deadline) + plan.closeWithin;
    const bool done = shared->changed.wait_until(lock, until, [this] { return shared->finished; });
    lock.unlock();
    // A router that holds the thread past every deadline keeps it; the lease ends the port.
    if (done) worker.join();
    else worker.detach();
}

void RouterPort::open(int port) {
    Plan ours;
    ours.port = port;
    open(ours);
}

void RouterPort::open(const Plan& ours) {
    Ways ways;
    // NAT-PMP's one round trip first; UPnP's search waits for every router to answer.
    ways.push_back(std::make_unique<NatPmpMapper>());
    ways.push_back(std::make_unique<UpnpMapper>());
    open(ours, std::move(ways));
}

void RouterPort::open(const Plan& wanted, Ways ways) {
    // A worker that has finished stays joinable until joined, so a second open() does nothing.
    if (worker.joinable()) return;
    plan = wanted;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        shared->answer = Answer{State::kAsking, "", 0, "", ""};
        // Written before the thread starts and not changed afterwards, which is why the worker may
        // read it without the lock.
        shared->deadline = Clock::now() + plan.answerWithin;
    }
    try {
        worker = std::thread(work, shared, plan, std::move(ways));
    } catch (const std::system_error& error) {
        std::lock_guard<std::mutex> lock(shared->lock);
        shared->answer = Answer{State::kNotOpened, "", 0, "", std::string("no thread to ask it: ") + error.what()};
    }
}

void RouterPort::release() {
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->releasing = true;
    shared->changed.notify_all();
}

RouterPort::Answer RouterPort::answer() const {
    std::lock_guard<std::mutex> lock(shared->lock);
    // Only the copy is marked as too late. The stored state stays kAsking, so a port opened after
    // the deadline is still reported once the worker writes it.
    Answer now = shared->answer;
    if (now.state == State::kAsking && Clock::now() >= shared->deadline) {
        now.state = State::kNotOpened;
        now.why = "no answer within " + std::to_string(plan.answerWithin.count()) + " ms";
    }
    return now;
}

bool RouterPort::reachable(const std::string& address) {
    std::uint32_t value = 0;
    if (!ipv4(address, value)) return false;
    // Compares leading bits only: 0xAC140101 >> 20 is 0xAC1, the same as 0xAC100000 >> 20, so it
    // is unreachable, while 0xAC200001 gives 0xAC2 and passes that block.
    for (const Block& block : kUnreachable)
        if (value >> (32 - block.bits) == block.first >> (32 - block.bits)) return false;
    return true;
}

void RouterPort::work(std::shared_ptr<Shared> shared, Plan plan, Ways ways) {
    PortMapper* held = nullptr;
    PortMapper::Opened opened;
    std::string whyNot;
    for (const auto& way : ways) {
        {
            std::lock_guard<std::mutex> lock(shared->lock);
            // Checked before each way, so a release during one attempt keeps the next from
            // starting.
            if (shared->releasing) break;
        }
        std::string why;
        if (way->open(plan.port, plan.leaseSeconds, shared->deadline, opened, why)) {
            if (reachable(opened.address)) {
                held = way.get();
                break;
            }
            // A mapping behind another router is of no use, so it is taken back before the next
            // way is tried.
            way->close(Clock::now() + plan.closeWithin);
            std::uint32_t value = 0;
            why = ipv4(opened.address, value) ? "its address " + opened.address + " is not on the internet"
                                                    " (another router stands between it and the internet)"
                                              : "it gave no address of the internet";
        }
        // Gathers one reason per failed way, as in "NAT-PMP: no answer in time; " followed by the
        // next.
        whyNot += (whyNot.empty() ? "" : "; ") + std::string(way->name()) + ": " + why;
    }

    std::unique_lock<std::mutex> lock(shared->lock);
    // Hosting that ended meanwhile has nothing more to hear.
    if (held && !shared->releasing) shared->answer = Answer{State::kOpened, opened.address, opened.port, held->name(), ""};
    else if (!held && !shared->releasing) shared->answer = Answer{State::kNotOpened, "", 0, "", whyNot};
    while (held && !shared->releasing) {
        // Renews at half the lease, so 3600 s is renewed after 1800, but no sooner than
        // `shortestRenewal`.
        const auto renewal = std::max<std::chrono::milliseconds>(plan.shortestRenewal,
                                                                 std::chrono::seconds(opened.leaseSeconds / 2));
        const auto asked = [&shared] { return shared->releasing; };
        // A port the router holds until it restarts needs no renewal.
        if (opened.leaseSeconds > 0) shared->changed.wait_for(lock, renewal, asked);
        else shared->changed.wait(lock, asked);
        if (shared->releasing) break;
        // The router is asked without the lock, so answer() and release() don't wait for it. A
        // failed renewal doesn't end the loop: the next round asks again, and success brings back
        // kOpened.
        lock.unlock();
        std::string why;
        const bool renewed = held->open(plan.port, plan.leaseSeconds, Clock::now() + plan.answerWithin, opened, why);
        const bool usable = renewed && reachable(opened.address);
        if (renewed && !usable) why = "it gave no address of the internet";
        lock.lock();
        if (usable) shared->answer = Answer{State::kOpened, opened.address, opened.port, held->name(), ""};
        else
            shared->answer = Answer{State::kNotOpened, "", 0, "",
                                    std::string(held->name()) + ": the router stopped holding the port: " + why};
    }
    lock.unlock();
    // Also done after a failed renewal, since the router may still hold the port.
    if (held) held->close(Clock::now() + plan.closeWithin);
    lock.lock();
    // Set only after close() returns: the destructor waits for this, and so for the port to be
    // given back.
    shared->finished = true;
    shared->changed.notify_all();
}
