#pragma once

// The numeric ids handed to every error callback of the game-server client. The server sends
// 1000 to 1015 as its `code`; the client sets 101, 1000 for a reply that fails its signature,
// the JSON reader's code, and the download codes.
struct ErrorCodes {
    static constexpr int CONNECTION = 101;
    static constexpr int GENERAL_ERROR = 1000;
    static constexpr int AUTH_ERROR = 1001;
    static constexpr int TOURNAMENT_ENDED = 1002;
    static constexpr int INSUFFICIENT_CREDIT_BALANCE = 1003;
    static constexpr int INSUFFICIENT_POWERUP_BALANCE = 1004;
    static constexpr int INVALID_MULTIPLIER = 1005;
    static constexpr int INVALID_TOURNAMENT = 1006;
    static constexpr int ACCOUNT_NOT_FOUND = 1007;
    static constexpr int USERNAME_TAKEN = 1008;
    static constexpr int OAUTH_ERROR = 1009;
    static constexpr int NOT_ADMIN_ERROR = 1010;
    static constexpr int INVALID_PURCHASE_ERROR = 1011;
    static constexpr int NO_ACTIVE_TOURNAMENTS_ERROR = 1012;
    static constexpr int CLIENT_NEEDS_UPGRADE_ERROR = 1013;
    static constexpr int FB_GIFT_REQUEST_ALREADY_ACCEPTED_ERROR = 1014;
    static constexpr int FB_GIFT_DOES_NOT_EXIST_ERROR = 1015;
    static constexpr int IMAGE_DOWNLOAD_INTERRUPTED = 9001;
    static constexpr int INSUFFICIENT_FREE_SPACE = 9002;

    // A reply body that is not JSON. Deliberately outside the server's range so the error
    // dialog shows it as an unlisted code.
    static constexpr int JSON_PARSE_ERROR = 1132;
};
