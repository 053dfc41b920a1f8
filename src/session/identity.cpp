/*
 * Loads or makes an Ed25519 key pair kept as a three-line text file (heading, public key in hex,
 * secret key in hex), and signs and checks signatures with libsodium. loadOrMakeIdentity is the
 * entry point: it initialises libsodium, refuses a file that group or others can read, and parses
 * an existing file through readIdentity, which accepts it only if the secret key's own public half
 * matches the stored public key. signText expects an Identity that came from loadOrMakeIdentity,
 * which has already called sodium_init.
 */
#include "session/identity.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "config/atomic_file.h"
#include "platform/catalog.h"
#include "platform/game_folders.h"
#include "platform/whole_file.h"
#include "session/server_protocol.h"

namespace {

// The file's first line must match this exactly; any other heading makes readIdentity refuse the
// file.
constexpr const char* kIdentityHeading = "vortmark-identity 1";

// The caller's identity is written only once every check passes, so a refused file leaves it
// unchanged.
bool readIdentity(const std::string& text, Identity& identity) {
    char publicHex[65] = {}, secretHex[129] = {};
    char heading[32] = {};
    int used = 0;
    // sscanf returns 3 when heading, public and secret are all converted; %n does not count toward
    // that. used equal to text.size() means nothing follows the last newline, so a file with one
    // extra trailing newline is refused.
    if (std::sscanf(text.c_str(), "%31[^\n]\npublic %64s\nsecret %128s\n%n", heading, publicHex, secretHex, &used) != 3 ||
        std::string(heading) != kIdentityHeading || static_cast<size_t>(used) != text.size())
        return false;
    Identity read;
    if (!hexBytes(publicHex, read.publicKey.data(), read.publicKey.size()) ||
        !hexBytes(secretHex, read.secretKey.data(), read.secretKey.size()))
        return false;
    // The secret key holds its public half: a file whose halves disagree is damaged.
    unsigned char derived[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(derived, read.secretKey.data());
    if (sodium_memcmp(derived, read.publicKey.data(), sizeof derived) != 0) return false;
    identity = read;
    // Clears the hex copy of the secret key from the stack once the bytes have been copied into
    // identity.
    sodium_memzero(secretHex, sizeof secretHex);
    return true;
}

}  // namespace

std::string identityPath() { return pathIn(gameFolders().saves, "identity.txt"); }

bool loadOrMakeIdentity(const std::string& path, Identity& identity, std::string& error) {
    // sodium_init returns 0 the first time, 1 on later calls and a negative value only on failure,
    // so calling it on every load is harmless.
    if (sodium_init() < 0) {
        error = tr("暗号の準備ができません");
        return false;
    }
    struct stat info{};
    // Any stat failure, not only a missing file, leads to making and writing a new key.
    if (stat(path.c_str(), &info) == 0) {
        // A key others can read may already be theirs: refuse it rather than sign with it.
        if ((info.st_mode & 077) != 0) {
            error = trFormat("鍵のファイル %s を持ち主以外も読めます（chmod 600 で直してください）", path.c_str());
            return false;
        }
        std::string text;
        // A valid file is about 230 bytes, so the 4096 limit refuses an oversized file before it
        // is read.
        if (info.st_size > 4096 || !readFileBytes(path, text) || !readIdentity(text, identity)) {
            error = trFormat("鍵のファイル %s が壊れています", path.c_str());
            return false;
        }
        return true;
    }
    Identity made;
    crypto_sign_keypair(made.publicKey.data(), made.secretKey.data());
    const std::string text = std::string(kIdentityHeading) + "\npublic " + publicKeyText(made) + "\nsecret " +
                             hexText(made.secretKey.data(), made.secretKey.size()) + "\n";
    // The temporary file is made readable by its owner alone before the key is in it.
    const mode_t before = umask(077);
    const bool written = replaceFileContents(path, text);
    // umask is process-wide, so it is restored straight after the write.
    umask(before);
    // chmod sets the final mode whatever mode the replaced file ended up with. On any failure,
    // identity is left unchanged.
    if (!written || chmod(path.c_str(), 0600) != 0) {
        error = trFormat("鍵のファイル %s を書けません", path.c_str());
        return false;
    }
    identity = made;
    return true;
}

std::string publicKeyText(const Identity& identity) {
    return hexText(identity.publicKey.data(), identity.publicKey.size());
}

std::string signText(const Identity& identity, const std::string& text) {
    unsigned char signature[crypto_sign_BYTES];
    // Signs text.size() raw bytes, so text containing NUL bytes is signed whole.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         identity.secretKey.data());
    return hexText(signature, sizeof signature);
}

bool signedBy(const std::string& publicKey, const std::string& text, const std::string& signature) {
    if (sodium_init() < 0) return false;
    unsigned char key[crypto_sign_PUBLICKEYBYTES], sig[crypto_sign_BYTES];
    // False when hexBytes refuses either string; crypto_sign_verify_detached returns 0 only for a
    // valid signature.
    if (!hexBytes(publicKey, key, sizeof key) || !hexBytes(signature, sig, sizeof sig)) return false;
    return crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key) == 0;
}
