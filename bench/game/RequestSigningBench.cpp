// The signature work of one spin: signing its request and checking its reply. Both run on the
// game thread for every server command, so they must stay far below a frame.
#include <benchmark/benchmark.h>

#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "support/SpinRequest.h"

namespace {

// Builds the reply that BM_CheckSpinReply checks. The signature is taken over the text of each
// top-level member and only then stored under "hash", so it never covers itself. The key passed to
// sign() has to stay equal to the one given to replyMatches() below, or the bench would time a
// mismatch.
nlohmann::json spinReply() {
    auto reply = nlohmann::json::parse(R"({
        "tournament_id": 88, "winnings": 450, "credit_balance": 120450.0, "alltime_winnings": 9876543,
        "wheels": {"1t": 3, "1m": 5, "1b": 1, "2t": 5, "2m": 5, "2b": 2, "3t": 4, "3m": 5, "3b": 6},
        "winning_lines": [{"line_number": 1, "spots": [2, 5, 8], "amt": 450}],
        "level_progress": {"level": 12, "range": 4000, "exp": 1250},
        "multipliers": [{"multiplier_id": 1, "amount": 3}, {"multiplier_id": 2, "amount": 0}],
        "tiers": {"t1_size": 1, "t2_size": 5, "t3_size": 20, "t4_size": 50,
                  "t1_reward": 100000, "t2_reward": 25000, "t3_reward": 5000, "t4_reward": 1000},
        "ranks": [{"id": "1542", "fbid": "0", "name": "Ann", "global_rank": 3, "total_tokens_won": 4500}],
        "leaderboard_count": 87, "multiplier_used": 0, "ad_network": null, "objectives": []})");
    ProtocolSignature::TextFields fields;
    // A nested value such as "wheels" or "ranks" goes in as one field, with the whole value turned
    // into a single text.
    for (const auto& [key, value] : reply.items()) {
        fields.emplace_back(key, ProtocolText::of(value));
    }
    reply["hash"] = ProtocolSignature::sign(fields, "mwz4hpqrtsa");
    return reply;
}

void BM_SignSpinRequest(benchmark::State& state) {
    const auto fields = bench::spinRequest();
    // The fields are built before the loop, so only the signing is timed; DoNotOptimize keeps the
    // unused result from being dropped.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProtocolSignature::sign(fields, "qk7vbnt"));
    }
}
BENCHMARK(BM_SignSpinRequest);

void BM_CheckSpinReply(benchmark::State& state) {
    const auto reply = spinReply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProtocolSignature::replyMatches(reply, "mwz4hpqrtsa"));
    }
}
BENCHMARK(BM_CheckSpinReply);

void BM_NumberText(benchmark::State& state) {
    double value = 4821.339218848211;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProtocolText::number(value));
        // A slightly different number on each pass, 4821.339... and then 4821.340..., so no two
        // passes in a row format the same value.
        value += 0.001;
    }
}
BENCHMARK(BM_NumberText);

}  // namespace
