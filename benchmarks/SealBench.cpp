// What the join code's handshake and the seal on every message cost: stretching the
// code (once a hosting, once a try), the key exchange and proofs of one connection,
// and sealing and opening one message of the size the game sends most.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/Handshake.h"
#include "net/Message.h"
#include "net/MessageSeal.h"

namespace {

const char* const kCode = "K7QM4XWZ";

void BM_StretchTheCode(benchmark::State& state) {
    const Handshake::Salt salt = Handshake::freshSalt();
    Handshake::Key key;
    for (auto _ : state) benchmark::DoNotOptimize(Handshake::stretch(kCode, salt, key));
}
BENCHMARK(BM_StretchTheCode)->Unit(benchmark::kMillisecond);

// Both sides' key pairs, the exchange, the keys and both proofs, the code already stretched.
void BM_HandshakeBothSides(benchmark::State& state) {
    const Handshake::Salt salt = Handshake::freshSalt();
    Handshake::Key key;
    Handshake::stretch(kCode, salt, key);
    for (auto _ : state) {
        Handshake host, joiner;
        Handshake::Proof answer, accept;
        joiner.join(key, salt, host.publicKey(), answer);
        benchmark::DoNotOptimize(host.host(key, salt, joiner.publicKey(), answer, accept));
        benchmark::DoNotOptimize(joiner.hostProved(accept));
    }
}
BENCHMARK(BM_HandshakeBothSides)->Unit(benchmark::kMicrosecond);

// An Inputs message with one step holding an input, as most are: sealed here, opened there.
void BM_SealAndOpenAnInputsMessage(benchmark::State& state) {
    const Handshake::Salt salt = Handshake::freshSalt();
    Handshake::Key key;
    Handshake::stretch(kCode, salt, key);
    Handshake host, joiner;
    Handshake::Proof answer, accept;
    joiner.join(key, salt, host.publicKey(), answer);
    host.host(key, salt, joiner.publicKey(), answer, accept);
    MessageSeal sending, receiving;
    sending.start(host);
    receiving.start(joiner);
    Message inputs;
    inputs.kind = Message::kInputs;
    inputs.step = 1000;
    inputs.ack = 998;
    inputs.first = 998;
    inputs.counts = {0, 1, 0};
    inputs.events = {RIGHT_PRESSED};
    std::vector<std::uint8_t> plain, sealed, opened;
    inputs.encode(plain);
    for (auto _ : state) {
        sending.seal(plain, false, 1, sealed);
        benchmark::DoNotOptimize(receiving.open(sealed.data(), sealed.size(), false, 1, opened));
    }
    state.counters["bytes"] = static_cast<double>(plain.size());
    state.counters["sealed"] = static_cast<double>(sealed.size());
}
BENCHMARK(BM_SealAndOpenAnInputsMessage)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
