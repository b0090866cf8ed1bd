/*
 * Turns a Message into bytes and back, one layout per kind after a leading kind byte. encode
 * writes through Writer, and decode reads the same fields in the same order through Reader, so a
 * change to one needs the same change in the other. Inputs and Past share writeSteps and
 * readSteps, which list just the steps that hold inputs. Reader's failures stick, so decode can
 * read on and ask finished at the end, but values used as counts or offsets are checked before
 * use.
 */
#include "net/Message.h"

#include <algorithm>

namespace {

// Appends to a vector it borrows, which must outlive it; the constructor empties that vector, so a
// buffer can be reused.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out(out) { out.clear(); }
    void u8(unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { put(v, 2); }
    void u24(std::uint32_t v) { put(v, 3); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    template <std::size_t N>
    void bytes(const std::array<std::uint8_t, N>& b) {
        out.insert(out.end(), b.begin(), b.end());
    }
    void text(const std::string& s) {
        u8(static_cast<unsigned>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }

private:
    void put(std::uint64_t v, int bytes) {
        // Low byte first, whatever the machine's own order: 0x0102 in two bytes goes out as 02 01.
        // Bits above the given width are dropped.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& out;
};

// Every read checks the bytes left; the first failure sticks, so a message is read
// straight through and judged once at its end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data(data), left(size) {}
    bool ok() const { return good; }
    bool finished() const { return good && left == 0; }
    std::uint8_t u8() { return static_cast<std::uint8_t>(get(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
    std::uint32_t u24() { return static_cast<std::uint32_t>(get(3)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::uint64_t u64() { return get(8); }
    std::uint32_t step() {
        const std::uint32_t v = u32();
        if (v > Message::kMaxStep) good = false;
        return v;
    }
    template <std::size_t N>
    void bytes(std::array<std::uint8_t, N>& b) {
        if (!good || left < N) {
            good = false;
            return;
        }
        std::copy(data, data + N, b.begin());
        data += N;
        left -= N;
    }
    // A short printable ASCII text, as versions are.
    std::string text() {
        const std::size_t length = u8();
        // Checked before the string is built, since the length comes from the packet and could
        // reach past its end.
        if (!good || length > Message::kMaxVersionLength || length > left) {
            good = false;
            return std::string();
        }
        std::string s(reinterpret_cast<const char*>(data), length);
        for (char c : s)
            if (c < 0x20 || c > 0x7E) good = false;
        data += length;
        left -= length;
        return s;
    }

private:
    std::uint64_t get(std::size_t bytes) {
        // A failed read yields 0 and moves nothing, so a caller that loops until it sees a mark
        // has to test ok as well.
        if (!good || left < bytes) {
            good = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(data[i]) << (8 * i);
        data += bytes;
        left -= bytes;
        return v;
    }
    const std::uint8_t* data;
    std::size_t left;
    bool good = true;
};

// The steps that hold inputs, in order, up to the one marked last: a packet cut short
// lacks that mark (or all of them, when the count's mark says some follow). With
// `heroes`, each code says whose it is, and a step holds both heroes' inputs.
bool readSteps(Reader& in, Message& m, int countByte, bool heroes) {
    // The low bits are the number of steps, and the kLast bit here means that at least one holds
    // inputs.
    const int count = countByte & ~Message::kLast;
    // Steps the packet does not mention stay at 0, which means empty.
    m.counts.assign(static_cast<std::size_t>(count), 0);
    m.events.clear();
    m.heroes.clear();
    const int most = heroes ? 2 * Message::kMaxEventsPerStep : Message::kMaxEventsPerStep;
    int next = 0;
    bool lastStep = (countByte & Message::kLast) == 0;
    while (!lastStep) {
        const int byte = in.u8();
        lastStep = (byte & Message::kLast) != 0;
        const int offset = byte & ~Message::kLast;
        // Offsets must rise, so no step comes twice, and must lie below count, which keeps the
        // write to counts in bounds. The ok test also ends the loop on a cut packet, whose missing
        // bytes read as 0 without the mark.
        if (!in.ok() || offset < next || offset >= count) return false;
        int n = 0;
        bool lastEvent = false;
        while (!lastEvent) {
            const int code = in.u8();
            lastEvent = (code & Message::kLast) != 0;
            const int hero = heroes && (code & Message::kHero2) != 0 ? 1 : 0;
            // Without heroes the kHero2 bit is left in the code, for isInputCode to judge.
            const int event = code & ~Message::kLast & ~(heroes ? Message::kHero2 : 0);
            // n is tested before the push, so a step with exactly the most is accepted and one
            // more input is refused.
            if (!in.ok() || n == most || !isInputCode(event)) return false;
            m.events.push_back(static_cast<InputEvent>(event));
            if (heroes) m.heroes.push_back(static_cast<std::uint8_t>(hero));
            ++n;
        }
        m.counts[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(n);
        next = offset + 1;
    }
    return in.finished();
}

bool readInputs(Reader& in, Message& m) {
    m.step = in.u24();
    // Signed distances from step: with step 100, a byte of 0xFD is -3 and means step 97.
    const int ackOffset = static_cast<std::int8_t>(in.u8());
    const int firstOffset = static_cast<std::int8_t>(in.u8());
    m.advantage = static_cast<std::int8_t>(in.u8());
    const int countByte = in.u8();
    const int count = countByte & ~Message::kLast;
    // Wider signed arithmetic lets a result below 0 show as negative instead of wrapping to a huge
    // step.
    const long long ack = static_cast<long long>(m.step) + ackOffset;
    const long long first = static_cast<long long>(m.step) + firstOffset;
    if (!in.ok() || count > Message::kMaxSteps || ackOffset < -Message::kMaxOffset ||
        firstOffset < -Message::kMaxOffset || ack < 0 || ack > Message::kMaxStep || first < 0 ||
        first + count > Message::kMaxStep || m.advantage < -Message::kMaxAdvantage ||
        m.advantage > Message::kMaxAdvantage)
        return false;
    m.ack = static_cast<std::uint32_t>(ack);
    m.first = static_cast<std::uint32_t>(first);
    return readSteps(in, m, countByte, false);
}

bool readPast(Reader& in, Message& m) {
    m.first = in.u24();
    const int countByte = in.u8();
    const int count = countByte & ~Message::kLast;
    // first comes from three bytes, so adding a count cannot overflow 32 bits.
    if (!in.ok() || count == 0 || count > Message::kMaxSteps || m.first + count > Message::kMaxHistory) return false;
    return readSteps(in, m, countByte, true);
}

// The steps of an Inputs or Past message, as readSteps reads them.
void writeSteps(Writer& w, const Message& m, bool heroes) {
    const std::vector<std::uint8_t>& counts = m.counts;
    // counts.size() stands for no step with inputs, as no index reaches it.
    std::size_t lastStep = counts.size();
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) lastStep = i;
    // With counts {0, 0, 2, 0, 0} this writes 5 with the mark, then come offset 2 with the mark,
    // the first code plain and the second with the mark.
    w.u8(static_cast<unsigned>(counts.size()) | (lastStep < counts.size() ? Message::kLast : 0u));
    std::size_t at = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == 0) continue;
        w.u8(static_cast<unsigned>(i) | (i == lastStep ? Message::kLast : 0u));
        // at runs on across steps, because the events of all steps lie in one list; it must hold
        // as many as the counts add up to.
        for (int e = 0; e < counts[i]; ++e, ++at) {
            const unsigned hero = heroes && at < m.heroes.size() && m.heroes[at] == 1 ? Message::kHero2 : 0u;
            w.u8(static_cast<unsigned>(m.events[at]) | hero | (e + 1 == counts[i] ? Message::kLast : 0u));
        }
    }
}

}  // namespace

void Message::encode(std::vector<std::uint8_t>& out) const {
    Writer w(out);
    w.u8(kind);
    switch (kind) {
    case kHello:
        w.u32(kMagic);
        w.u16(protocol);
        w.text(version);
        break;
    case kRefuse:
        w.u8(reason);
        w.u16(protocol);
        w.text(version);
        break;
    case kReady:
    case kPause:
        w.u8(held ? 1 : 0);
        break;
    case kStart:
        w.u32(seed);
        break;
    case kInputs: {
        // The clamp comes before the narrowing, which would turn a distance of 200 into -56.
        const auto offset = [this](std::uint32_t of) {
            const long long d = static_cast<long long>(of) - static_cast<long long>(step);
            return static_cast<std::uint8_t>(static_cast<std::int8_t>(
                d < -kMaxOffset ? -kMaxOffset : d > kMaxOffset ? kMaxOffset : d));
        };
        w.u24(step);
        w.u8(offset(ack));
        w.u8(offset(first));
        w.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(advantage)));
        writeSteps(w, *this, false);
        break;
    }
    case kHash:
        w.u32(step);
        w.u64(hash);
        break;
    case kInitials:
        for (char c : initials) w.u8(static_cast<unsigned char>(c));
        break;
    case kOffer:
        w.bytes(salt);
        w.bytes(publicKey);
        break;
    case kAnswer:
        w.bytes(publicKey);
        w.bytes(proof);
        w.u8(watch ? 1 : 0);
        break;
    case kAccept:
        w.bytes(proof);
        break;
    case kAlive:
        w.u32(reliable);
        break;
    case kBye:
        w.u8(why);
        w.u32(step);
        break;
    case kResume:
        w.u32(seed);
        w.u24(step);
        break;
    case kPast:
        w.u24(first);
        writeSteps(w, *this, true);
        break;
    case kKept:
        w.u24(step);
        break;
    }
}

// Fields that the kind does not use keep their old values, and a refused message may leave m
// partly filled, so m counts only when this returns true.
bool Message::decode(const std::uint8_t* data, std::size_t size, Message& m) {
    if (size == 0 || size > kMaxBytes) return false;
    Reader in(data, size);
    const int kind = in.u8();
    // Cast before it is known to be a kind; the default case refuses the rest.
    m.kind = static_cast<Kind>(kind);
    switch (kind) {
    case kHello:
        if (in.u32() != kMagic) return false;
        m.protocol = in.u16();
        m.version = in.text();
        break;
    case kRefuse: {
        const int reason = in.u8();
        if (reason != kVersionMismatch && reason != kBusy && reason != kWrongCode && reason != kFull) return false;
        m.reason = static_cast<Refusal>(reason);
        m.protocol = in.u16();
        m.version = in.text();
        break;
    }
    case kReady:
    case kPause: {
        // A missing byte reads as 0 and passes here, but finished refuses it at the end.
        const int held = in.u8();
        if (held > 1) return false;
        m.held = held == 1;
        break;
    }
    case kStart:
        m.seed = in.u32();
        break;
    case kInputs:
        if (!readInputs(in, m)) return false;
        break;
    case kHash:
        m.step = in.step();
        m.hash = in.u64();
        break;
    case kInitials:
        for (char& c : m.initials) {
            c = static_cast<char>(in.u8());
            if (c < 'A' || c > 'Z') return false;
        }
        break;
    case kOffer:
        in.bytes(m.salt);
        in.bytes(m.publicKey);
        break;
    case kAnswer: {
        in.bytes(m.publicKey);
        in.bytes(m.proof);
        const int watch = in.u8();
        if (watch > 1) return false;
        m.watch = watch == 1;
        break;
    }
    case kAccept:
        in.bytes(m.proof);
        break;
    case kAlive:
        m.reliable = in.u32();
        break;
    case kBye: {
        const int why = in.u8();
        // A range test: a reason numbered outside kQuit to kLost is refused.
        if (why < kQuit || why > kLost) return false;
        m.why = static_cast<Reason>(why);
        m.step = in.step();
        break;
    }
    case kResume:
        m.seed = in.u32();
        m.step = in.u24();
        if (m.step > kMaxHistory) return false;
        break;
    case kPast:
        // Returns directly, as readSteps has already asked finished.
        return readPast(in, m);
    case kKept:
        m.step = in.u24();
        if (m.step > kMaxHistory) return false;
        break;
    default:
        return false;
    }
    // Refuses both a short packet and one with bytes left over.
    return in.finished();
}
