/*
 * Makes random credentials and the digests under which they are stored, both written as hex by one
 * helper. The digest takes no salt, so equal credentials give equal hashes and a stored one can be
 * found by hashing what a caller presents.
 */
#include "storage/CredentialHash.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace devserver {

namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0xAF becomes "af".
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace

std::string credentialHash(std::string_view credential) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // The call sets the length to 32 for SHA-256, so the result has 64 digits; the array is sized
    // for the largest digest.
    if (EVP_Digest(credential.data(), credential.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return hex(digest.data(), length);
}

std::string newCredential() {
    std::array<unsigned char, 16> bytes{};
    // A failure throws, so a predictable all-zero credential is never handed out.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes for a credential");
    }
    return hex(bytes.data(), bytes.size());
}

}  // namespace devserver
