#pragma once

#include <stdexcept>
#include <string>

namespace devserver {

// The refusal codes that the client knows.
enum class ErrorCode {
    General = 1000,
    Auth = 1001,
    TournamentEnded = 1002,
    InsufficientCredits = 1003,
    InsufficientPowerups = 1004,
    InvalidMultiplier = 1005,
    InvalidTournament = 1006,
    AccountNotFound = 1007,
    UsernameTaken = 1008,
    OauthError = 1009,
    NotAdmin = 1010,
    InvalidPurchase = 1011,
    NoActiveTournaments = 1012,
    ClientNeedsUpgrade = 1013,
    GiftAlreadyAccepted = 1014,
    GiftDoesNotExist = 1015,
};

// A command refused with a code; the router turns it into the signed error reply.
class ApiError : public std::runtime_error {
public:
    ApiError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return static_cast<int>(code_); }

private:
    ErrorCode code_;
};

}  // namespace devserver
