#pragma once

#include <string>
#include <string_view>

namespace devserver {

// SHA-256 as lower-case hex. Player secrets and access tokens are kept only in this form, so the
// database file never holds a usable credential.
std::string credentialHash(std::string_view credential);

// A fresh unguessable credential of 32 hex digits from the system's random source.
std::string newCredential();

}  // namespace devserver
