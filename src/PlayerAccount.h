#pragma once

#include <optional>
#include <string>

struct AccountResult;

// Makes an account the server handed out (linked, fetched or just created) the device's own: its
// ids and secret go into the player model, which writes them to the local store (the secret to
// the credential store), and a guest account is also kept under the guest keys so that a guest
// who logs out and back in as a guest returns to it. Every road that receives an account stores
// it through here; the model owns the values.
class PlayerAccount {
public:
    static void store(const AccountResult& account);

    // Whether a social id stands for a guest: its leading integer is 0 ("0", " 0", "00"). A text
    // that does not start with a number is no guest's.
    static bool isGuestSocialId(const std::string& facebookUserId);
};
