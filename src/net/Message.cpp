#include "net/Message.h"

namespace {

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out(out) { out.clear(); }
    void u8(unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void text(const std::string& s) {
        u8(static_cast<unsigned>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }

private:
    void put(std::uint64_t v, int bytes) {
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
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::uint64_t u64() { return get(8); }
    std::uint32_t step() {
        const std::uint32_t v = u32();
        if (v > Message::kMaxStep) good = false;
        return v;
    }
    // A short printable ASCII text, as versions are.
    std::string text() {
        const std::size_t length = u8();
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

bool readInputs(Reader& in, Message& m) {
    m.ack = in.step();
    m.step = in.step();
    m.advantage = static_cast<std::int8_t>(in.u8());
    m.first = in.step();
    const int count = in.u8();
    if (!in.ok() || count > Message::kMaxSteps || m.first + count > Message::kMaxStep ||
        m.advantage < -Message::kMaxAdvantage || m.advantage > Message::kMaxAdvantage)
        return false;
    m.counts.clear();
    m.events.clear();
    for (int i = 0; i < count; ++i) {
        const int n = in.u8();
        if (!in.ok() || n > Message::kMaxEventsPerStep) return false;
        m.counts.push_back(static_cast<std::uint8_t>(n));
        for (int e = 0; e < n; ++e) {
            const int code = in.u8();
            if (!in.ok() || !Message::validEvent(code)) return false;
            m.events.push_back(static_cast<InputEvent>(code));
        }
    }
    return true;
}

}  // namespace

bool Message::validEvent(int code) {
    switch (code) {
    case UP_PRESSED: case UP_RELEASED: case DOWN_PRESSED: case DOWN_RELEASED:
    case LEFT_PRESSED: case LEFT_RELEASED: case RIGHT_PRESSED: case RIGHT_RELEASED:
    case ATTACK_PRESSED: case ITEM1_PRESSED: case ITEM2_PRESSED:
        return true;
    default:
        return false;
    }
}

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
        w.u8(held ? 1 : 0);
        break;
    case kStart:
        w.u32(seed);
        break;
    case kInputs: {
        w.u32(ack);
        w.u32(step);
        w.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(advantage)));
        w.u32(first);
        w.u8(static_cast<unsigned>(counts.size()));
        std::size_t at = 0;
        for (std::uint8_t n : counts) {
            w.u8(n);
            for (int e = 0; e < n; ++e) w.u8(static_cast<unsigned>(events[at++]));
        }
        break;
    }
    case kHash:
        w.u32(step);
        w.u64(hash);
        break;
    case kInitials:
        for (char c : initials) w.u8(static_cast<unsigned char>(c));
        break;
    }
}

bool Message::decode(const std::uint8_t* data, std::size_t size, Message& m) {
    if (size == 0 || size > kMaxBytes) return false;
    Reader in(data, size);
    const int kind = in.u8();
    m.kind = static_cast<Kind>(kind);
    switch (kind) {
    case kHello:
        if (in.u32() != kMagic) return false;
        m.protocol = in.u16();
        m.version = in.text();
        break;
    case kRefuse: {
        const int reason = in.u8();
        if (reason != kVersionMismatch && reason != kBusy) return false;
        m.reason = static_cast<Refusal>(reason);
        m.protocol = in.u16();
        m.version = in.text();
        break;
    }
    case kReady: {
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
    default:
        return false;
    }
    return in.finished();
}
