/*
 * Turns a shared code and a key exchange into mutual proofs and two message keys. Both sides
 * stretch the code with the same salt; the host then runs host on the joiner's public key and
 * proof, which join made, and the joiner checks the answer with hostProved. Both paths meet in
 * derive, which fills the proof keys, the message keys and the transcript that the proofs cover,
 * so none of these is usable before join or host has run.
 */
#include "net/Handshake.h"

#include <sodium.h>

#include <cstring>

namespace {
// crypto_kdf wants a context of exactly 8 characters.
const char kContext[crypto_kdf_CONTEXTBYTES + 1] = "DDLjoin1";
// Each number selects a different key from the same master. Both machines must use the same
// numbers and context, or their keys differ.
enum Subkey : std::uint64_t { kJoinerProof = 1, kHostProof = 2, kToHost = 3, kToJoiner = 4 };

static_assert(Handshake::kSaltBytes == crypto_pwhash_SALTBYTES, "salt");
static_assert(Handshake::kPublicBytes == crypto_kx_PUBLICKEYBYTES, "public key");
static_assert(Handshake::kProofBytes == crypto_auth_BYTES, "proof");
static_assert(Handshake::kKeyBytes == crypto_auth_KEYBYTES && Handshake::kKeyBytes == crypto_kx_SESSIONKEYBYTES &&
                  Handshake::kKeyBytes == crypto_kdf_KEYBYTES,
              "keys");
}  // namespace

// sodium_init gives 1 when it has already run, so repeated calls still report true.
bool Handshake::ready() { return sodium_init() >= 0; }

Handshake::Salt Handshake::freshSalt() {
    Salt salt;
    randombytes_buf(salt.data(), salt.size());
    return salt;
}

// Fails when the memory for the hash cannot be had. Both machines need the same limits and
// algorithm, or the same code gives different keys.
bool Handshake::stretch(const std::string& code, const Salt& salt, Key& out) {
    return crypto_pwhash(out.data(), out.size(), code.data(), code.size(), salt.data(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                         crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

Handshake::Handshake() {
    ready();
    crypto_kx_keypair(ours.data(), secret.data());
}

Handshake::~Handshake() {
    sodium_memzero(secret.data(), secret.size());
    sodium_memzero(joinerProofKey.data(), joinerProofKey.size());
    sodium_memzero(hostProofKey.data(), hostProofKey.size());
    sodium_memzero(send.data(), send.size());
    sodium_memzero(receive.data(), receive.size());
}

void Handshake::derive(const Key& code, const std::uint8_t* toHost, const std::uint8_t* toJoiner, const Salt& salt,
                       const Public& host, const Public& joiner, bool hosting) {
    std::uint8_t both[2 * crypto_kx_SESSIONKEYBYTES];
    std::memcpy(both, toHost, crypto_kx_SESSIONKEYBYTES);
    std::memcpy(both + crypto_kx_SESSIONKEYBYTES, toJoiner, crypto_kx_SESSIONKEYBYTES);
    std::uint8_t master[crypto_kdf_KEYBYTES];
    crypto_generichash(master, sizeof master, both, sizeof both, code.data(), code.size());
    Key toHostKey, toJoinerKey;
    crypto_kdf_derive_from_key(joinerProofKey.data(), joinerProofKey.size(), kJoinerProof, kContext, master);
    crypto_kdf_derive_from_key(hostProofKey.data(), hostProofKey.size(), kHostProof, kContext, master);
    crypto_kdf_derive_from_key(toHostKey.data(), toHostKey.size(), kToHost, kContext, master);
    crypto_kdf_derive_from_key(toJoinerKey.data(), toJoinerKey.size(), kToJoiner, kContext, master);
    // One side's sending key is the other's receiving key, so the choice is mirrored by role.
    send = hosting ? toJoinerKey : toHostKey;
    receive = hosting ? toHostKey : toJoinerKey;
    // Bytes 0 to 15 are the salt, 16 to 47 the host's public key and 48 to 79 the joiner's. The
    // order goes by role, not by ours and theirs, so both machines authenticate the same 80 bytes.
    std::memcpy(transcript.data(), salt.data(), kSaltBytes);
    std::memcpy(transcript.data() + kSaltBytes, host.data(), kPublicBytes);
    std::memcpy(transcript.data() + kSaltBytes + kPublicBytes, joiner.data(), kPublicBytes);
    sodium_memzero(both, sizeof both);
    sodium_memzero(master, sizeof master);
    sodium_memzero(toHostKey.data(), toHostKey.size());
    sodium_memzero(toJoinerKey.data(), toJoinerKey.size());
}

bool Handshake::join(const Key& code, const Salt& salt, const Public& host, Proof& proof) {
    std::uint8_t fromHost[crypto_kx_SESSIONKEYBYTES], toHost[crypto_kx_SESSIONKEYBYTES];
    if (crypto_kx_client_session_keys(fromHost, toHost, ours.data(), secret.data(), host.data()) != 0) return false;
    derive(code, toHost, fromHost, salt, host, ours, false);
    sodium_memzero(fromHost, sizeof fromHost);
    sodium_memzero(toHost, sizeof toHost);
    crypto_auth(proof.data(), transcript.data(), transcript.size(), joinerProofKey.data());
    return true;
}

bool Handshake::hostProved(const Proof& proof) const {
    return crypto_auth_verify(proof.data(), transcript.data(), transcript.size(), hostProofKey.data()) == 0;
}

bool Handshake::host(const Key& code, const Salt& salt, const Public& joiner, const Proof& theirs, Proof& proof) {
    std::uint8_t fromJoiner[crypto_kx_SESSIONKEYBYTES], toJoiner[crypto_kx_SESSIONKEYBYTES];
    if (crypto_kx_server_session_keys(fromJoiner, toJoiner, ours.data(), secret.data(), joiner.data()) != 0) return false;
    // Runs before the check because the key that checks the joiner's proof comes from it. The
    // message keys are thus set even if the check fails, so the return value decides whether they
    // may be used.
    derive(code, fromJoiner, toJoiner, salt, ours, joiner, true);
    sodium_memzero(fromJoiner, sizeof fromJoiner);
    sodium_memzero(toJoiner, sizeof toJoiner);
    if (crypto_auth_verify(theirs.data(), transcript.data(), transcript.size(), joinerProofKey.data()) != 0) return false;
    crypto_auth(proof.data(), transcript.data(), transcript.size(), hostProofKey.data());
    return true;
}
