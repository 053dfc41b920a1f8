// A player's identity on match servers: an Ed25519 key pair made on this machine the first time it
// is needed and kept in a file only its owner may read. The server learns the public key and a
// signature of its challenge; the secret key never leaves the file.
#pragma once

#include <array>
#include <string>

struct Identity {
    std::array<unsigned char, 32> publicKey{};
    std::array<unsigned char, 64> secretKey{};
};

// The identity file, beside the saves (gamedata/identity.txt in the checkout).
std::string identityPath();
// Reads the key pair of path, or makes one and writes it there (mode 0600, replaced whole) when
// there is no file. False with the reason for a file that is not one, or one others may read.
bool loadOrMakeIdentity(const std::string& path, Identity& identity, std::string& error);
std::string publicKeyText(const Identity& identity);
// The signature of text, 128 hex digits.
std::string signText(const Identity& identity, const std::string& text);
// Whether signature (hex) is publicKey's (hex) over text.
bool signedBy(const std::string& publicKey, const std::string& text, const std::string& signature);
