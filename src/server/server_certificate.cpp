/*
 * Makes the server's P-256 key and self-signed certificate on first start and keeps both as PEM
 * files in the data folder. writePem writes each one to a ".new" file and renames it into place,
 * so a write that fails partway leaves the temporary file and not a half-written key or
 * certificate.
 */
#include "server/server_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace {

bool writePem(const std::string& path, bool secret, EVP_PKEY* key, X509* certificate) {
    const std::string temporary = path + ".new";
    // The umask is changed only around fopen: 077 makes the key file readable by its owner alone,
    // 022 leaves the certificate readable by others, and the old mask comes back at once.
    const mode_t before = umask(secret ? 077 : 022);
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    umask(before);
    if (!file) return false;
    const bool written = secret ? PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1
                                : PEM_write_X509(file, certificate) == 1;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

}  // namespace

bool ensureServerCertificate(const std::string& dataFolder, std::string& keyPath, std::string& certificatePath,
                             std::string& error) {
    keyPath = (std::filesystem::path(dataFolder) / "server_key.pem").string();
    certificatePath = (std::filesystem::path(dataFolder) / "server_cert.pem").string();
    std::error_code ec;
    // Both files present means nothing is made; if either is missing, both are made again, since
    // the certificate must carry the key's public half.
    if (std::filesystem::exists(keyPath, ec) && std::filesystem::exists(certificatePath, ec)) return true;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool made = key && certificate;
    if (made) {
        X509_set_version(certificate, 2);
        // A random serial: two servers started the same second still differ.
        unsigned char serial[16];
        FILE* random = std::fopen("/dev/urandom", "rb");
        made = random && std::fread(serial, 1, sizeof serial, random) == sizeof serial;
        if (random) std::fclose(random);
        // Clearing the top bit keeps the serial a positive integer, which X.509 requires of serial
        // numbers.
        serial[0] &= 0x7f;
        BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
        made = made && number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
        BN_free(number);
        // Valid from an hour back, so a client whose clock runs slightly behind still accepts it,
        // until ten years ahead.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 10L * 365 * 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vortmark-server"), -1,
                                   -1, 0);
        // Issuer set to the subject: the certificate signs itself with its own key below.
        X509_set_issuer_name(certificate, name);
        made = made && X509_sign(certificate, key, EVP_sha256()) > 0;
    }
    // The key is written before the certificate; if the certificate write fails, the key file
    // stays, the next start finds the certificate missing, and both are made again.
    made = made && writePem(keyPath, true, key, nullptr) && writePem(certificatePath, false, nullptr, certificate);
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!made) error = "cannot make the server's certificate in " + dataFolder;
    return made;
}
