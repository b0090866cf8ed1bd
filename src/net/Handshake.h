#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// How two machines that share a join code come to share the keys of their messages
// without the code crossing the wire, all from libsodium:
//  - the host stretches the code with a fresh salt of its hosting (Argon2id, crypto_pwhash),
//    the joiner likewise once it has the salt;
//  - each machine makes a fresh X25519 key pair for this one connection (crypto_kx), and
//    the two public keys cross;
//  - the keys of both directions are hashed with the stretched code (keyed BLAKE2b), and
//    from that come a proof key for each side and a message key for each direction
//    (crypto_kdf);
//  - the joiner proves first (crypto_auth over the salt and both public keys); the host
//    checks it, and only then proves in turn.
// An eavesdropper cannot test a guess of the code: every key also hangs on an X25519
// secret. A stranger at the host's port learns nothing it could test a guess against,
// for the host proves nothing until the joiner has; it can only guess once a connection.
// A machine that plays host to a joiner (or sits on the path) gets the joiner's proof and
// may test guesses against it offline, each guess one Argon2id run; libsodium 1.0.18 has
// no password-authenticated key exchange that would close that too.
class Handshake {
public:
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kPublicBytes = 32;
    static constexpr std::size_t kProofBytes = 32;
    static constexpr std::size_t kKeyBytes = 32;
    using Key = std::array<std::uint8_t, kKeyBytes>;
    using Salt = std::array<std::uint8_t, kSaltBytes>;
    using Public = std::array<std::uint8_t, kPublicBytes>;
    using Proof = std::array<std::uint8_t, kProofBytes>;

    // False when libsodium cannot start (no random source).
    static bool ready();
    static Salt freshSalt();
    // The code stretched with the host's salt: the slow part, about a tenth of a second
    // and 64 MiB, once a hosting on the host and once a try on the joiner.
    static bool stretch(const std::string& code, const Salt& salt, Key& out);

    // A fresh key pair for one connection.
    Handshake();
    ~Handshake();
    Handshake(const Handshake&) = delete;
    Handshake& operator=(const Handshake&) = delete;
    const Public& publicKey() const { return ours; }

    // The joiner, given the host's offer: its proof. False when the host's public key is
    // not one to use.
    bool join(const Key& code, const Salt& salt, const Public& host, Proof& proof);
    // The joiner: whether the host proved it knows the code too.
    bool hostProved(const Proof& proof) const;
    // The host, given the joiner's answer: whether its proof holds, and then the host's own.
    bool host(const Key& code, const Salt& salt, const Public& joiner, const Proof& theirs, Proof& proof);

    // The keys of what this machine sends and receives, once the proofs are made.
    const Key& sendKey() const { return send; }
    const Key& receiveKey() const { return receive; }

private:
    // From both directions' keys of the exchange: the proof keys and the message keys.
    void derive(const Key& code, const std::uint8_t* toHost, const std::uint8_t* toJoiner, const Salt& salt,
                const Public& host, const Public& joiner, bool hosting);

    Public ours{};
    std::array<std::uint8_t, 32> secret{};
    Key joinerProofKey{}, hostProofKey{}, send{}, receive{};
    std::array<std::uint8_t, kSaltBytes + 2 * kPublicBytes> transcript{};
};
