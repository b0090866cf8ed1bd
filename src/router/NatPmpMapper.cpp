/*
 * Asks the router two things in turn, its public address and then a UDP mapping, and reports the
 * port only when both answers pass their checks. Each open() or close() makes its own Request,
 * which holds the libnatpmp state and waits for answers under a deadline. The port pair stays in
 * the mapper between calls: a renewal asks for the same outside port, and close() knows what to
 * take back.
 */
#include "router/NatPmpMapper.h"

#include <arpa/inet.h>
#include <natpmp.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace {

// One request and its answer, the library retrying it as NAT-PMP says until the deadline.
class Request {
public:
    Request() { ready = initnatpmp(&natpmp, 0, 0) == 0; }
    ~Request() {
        // Only what was initialised is closed.
        if (ready) closenatpmp(&natpmp);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    bool ready = false;
    natpmp_t natpmp{};

    // The library's result (0 when answered), NATPMP_TRYAGAIN when the deadline came first.
    int answer(natpmpresp_t& response, PortMapper::Clock::time_point deadline) {
        // Starting from "try again" makes a deadline that has already passed come back as no
        // answer in time.
        int result = NATPMP_TRYAGAIN;
        while (result == NATPMP_TRYAGAIN) {
            const auto left = deadline - PortMapper::Clock::now();
            if (left <= PortMapper::Clock::duration::zero()) break;
            timeval retry{};
            if (getnatpmprequesttimeout(&natpmp, &retry) != 0) return NATPMP_ERR_NOPENDINGREQ;
            // Never negative, because poll() takes a negative timeout as waiting without end.
            const long long retryMs = std::max<long long>(0, retry.tv_sec * 1000LL + retry.tv_usec / 1000);
            // The cast drops the fraction, so 1 ms is added: with 0.4 ms left poll() waits 1 ms
            // instead of returning at once and spinning.
            const long long leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
            pollfd socket{natpmp.s, POLLIN, 0};
            // A signal (EINTR) or a timeout is no failure: the call below then finds nothing to
            // read and resends the request when its retry is due.
            if (poll(&socket, 1, static_cast<int>(std::min(retryMs, leftMs))) < 0 && errno != EINTR)
                return NATPMP_ERR_RECVFROM;
            result = readnatpmpresponseorretry(&natpmp, &response);
        }
        return result;
    }
};

std::string problem(int result) {
    switch (result) {
    case NATPMP_TRYAGAIN: return "no answer in time";
    case NATPMP_ERR_CANNOTGETGATEWAY: return "no gateway to ask";
    case NATPMP_ERR_NOGATEWAYSUPPORT:
    case NATPMP_ERR_RECVFROM: return "the router does not answer it";
    case NATPMP_ERR_NOTAUTHORIZED: return "the router refused";
    case NATPMP_ERR_NETWORKFAILURE: return "the router is not connected to the internet";
    case NATPMP_ERR_OUTOFRESOURCES: return "the router has no room for another port";
    default: return "error " + std::to_string(result);
    }
}

}  // namespace

bool NatPmpMapper::open(int port, int leaseSeconds, Clock::time_point last, Opened& opened, std::string& why) {
    // One deadline covers both questions: when the address takes 300 ms, the mapping has at most
    // 700 ms left.
    const Clock::time_point deadline = std::min(last, Clock::now() + kAnswerWithin);
    Request request;
    if (!request.ready) {
        why = problem(NATPMP_ERR_CANNOTGETGATEWAY);
        return false;
    }
    natpmpresp_t response{};
    // The address is asked for first, so a failure here leaves no new mapping behind on the
    // router.
    int result = sendpublicaddressrequest(&request.natpmp) < 0 ? NATPMP_ERR_SENDERR : request.answer(response, deadline);
    if (result != 0) {
        why = problem(result);
        return false;
    }
    // The library takes any answer from the gateway: it must be the one asked for.
    if (response.type != NATPMP_RESPTYPE_PUBLICADDRESS) {
        why = "the router answered another question";
        return false;
    }
    char address[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &response.pnu.publicaddress.addr, address, sizeof address)) {
        why = "the router did not tell its address";
        return false;
    }
    // Asked again, the same outside port as before.
    const int wanted = localPort == port && mappedPort != 0 ? mappedPort : port;
    result = sendnewportmappingrequest(&request.natpmp, NATPMP_PROTOCOL_UDP, static_cast<uint16_t>(port),
                                       static_cast<uint16_t>(wanted), static_cast<uint32_t>(leaseSeconds)) < 0
                 ? NATPMP_ERR_SENDERR
                 : request.answer(response, deadline);
    if (result != 0) {
        why = problem(result);
        return false;
    }
    const auto& mapping = response.pnu.newportmapping;
    if (response.type != NATPMP_RESPTYPE_UDPPORTMAPPING || mapping.privateport != port || mapping.mappedpublicport == 0 ||
        mapping.lifetime == 0) {
        why = "the router's answer is not the port asked for";
        return false;
    }
    // Stored only after every check: a failed renewal leaves the earlier pair in place, and
    // close() can still take that mapping back.
    localPort = port;
    mappedPort = mapping.mappedpublicport;
    opened.address = address;
    opened.port = mappedPort;
    // The shorter of the two times: asked for 3600 s and granted 7200, it reports 3600; granted
    // 1800, it reports 1800.
    opened.leaseSeconds = static_cast<int>(std::min<uint32_t>(mapping.lifetime, static_cast<uint32_t>(leaseSeconds)));
    return true;
}

void NatPmpMapper::close(Clock::time_point last) {
    // Nothing was opened, or it was already taken back.
    if (mappedPort == 0) return;
    const Clock::time_point deadline = std::min(last, Clock::now() + kAnswerWithin);
    Request request;
    natpmpresp_t response{};
    // A lifetime of 0 takes the mapping back; the outside port is 0 then, as NAT-PMP asks.
    if (request.ready && sendnewportmappingrequest(&request.natpmp, NATPMP_PROTOCOL_UDP,
                                                   static_cast<uint16_t>(localPort), 0, 0) >= 0)
        request.answer(response, deadline);
    // Cleared whether or not the router answered, so the removal is tried once and a later open()
    // starts from the local port again.
    mappedPort = 0;
}
