#pragma once

// The fields of one spin's request as the game signs them, for the benchmarks that sign it.
#include "ProtocolSignature.h"
#include "ProtocolText.h"

namespace bench {

inline ProtocolSignature::TextFields spinRequest() {
    return {{"uid", "1542"},
            {"fbuid", "10000000000000001"},
            {"s", "3f9a0c1d2e4b5a69788796a5b4c3d2e1"},
            {"app_version", "1.0.0"},
            {"platform", "android"},
            {"api", "104"},
            {"oauth_token", "GUEST"},
            {"command", "PULL_HANDLE"},
            {"machine_id", "7"},
            {"multiplier_id", "0"},
            {"minigames", "[1,2,3,4]"},
            {"lines", "9"},
            {"bet", "25"},
            {"random1", ProtocolText::number(4821.339218848211)},
            {"random2", ProtocolText::number(17.040566289317887)}};
}

}  // namespace bench
