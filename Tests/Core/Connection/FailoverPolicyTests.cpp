/*
 * Replays timed sequences of calls against a failover policy and checks each decision and the
 * remembered move to the backup. Times are written as seconds after one fixed instant and turned
 * into dates just before the call. The policy keeps state between calls, so the steps of a
 * scenario depend on their order, and each scenario starts with a new policy. A second test shows
 * that the move survives later decisions and ends with a reset.
 */
#include "Connection/FailoverPolicy.h"

#include "ConnectionTesting.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

using namespace corvane;
using corvane::test::at;
using D = FailoverPolicy::Decision;

namespace {

// One question put to the policy, with the answer it should give. Without a handshake time the
// policy is told that none has happened.
struct Call {
    double now;                          // seconds after T
    std::optional<double> lastHandshake; // seconds after T
    D expected;
    std::optional<double> since = {}; // the scenario's when absent
};

// The calls run in sequence on a single policy, so a row may rely on a switch made by an earlier
// one.
struct Scenario {
    const char* name;
    double since;
    bool hasBackup;
    std::vector<Call> calls;
    std::optional<double> switchedAt; // afterwards; onBackup exactly when present
};

std::optional<QDateTime> atOptional(std::optional<double> seconds) {
    return seconds ? std::optional<QDateTime>(at(*seconds)) : std::nullopt;
}

// Used only in failure messages. The switch has no default, which lets a compiler that checks
// enumerations point out a decision missing here.
const char* name(D decision) {
    switch (decision) {
    case D::healthy:
        return "healthy";
    case D::switchToBackup:
        return "switchToBackup";
    case D::needNewConfig:
        return "needNewConfig";
    }
    return "?";
}

} // namespace

TEST(FailoverPolicy, DecisionsOverTime) {
    const std::nullopt_t none = std::nullopt;
    // The limits can be read from the rows, and reaching one exactly counts as passing it. A first
    // handshake may take 15 s from since, and a handshake lasts 180 s, so one at 1 s is stale at
    // 181. After a move the backup gets 30 s: moved at 15, it fails at 45; moved at 181, it is
    // still healthy at 196 and fails at 211. With a later since of 100, the wait ends at 115
    // instead, because 100 + 15 is later than 15 + 30.
    const Scenario scenarios[] = {
        {"no handshake, then the backup gets its grace",
         0,
         true,
         {{14.9, none, D::healthy},
          {15, none, D::switchToBackup},
          {20, none, D::healthy},
          {44.9, none, D::healthy},
          {45, none, D::needNewConfig},
          {600, none, D::needNewConfig}},
         15},
        {"no handshake and no backup",
         0,
         false,
         {{14.9, none, D::healthy}, {15, none, D::needNewConfig}, {16, none, D::needNewConfig}},
         none},
        {"a handshake goes stale after 180 s",
         0,
         true,
         {{180.9, 1, D::healthy}, {181, 1, D::switchToBackup}},
         181},
        {"a handshake exactly at since counts",
         0,
         true,
         {{15, 0, D::healthy}, {179.9, 0, D::healthy}, {180, 0, D::switchToBackup}},
         180},
        {"a handshake from an earlier configuration is ignored",
         100,
         true,
         {{114.9, 50, D::healthy}, {115, 50, D::switchToBackup}},
         115},
        {"the backup's handshake keeps it healthy for 180 s",
         0,
         true,
         {{15, none, D::switchToBackup},
          {20, 20, D::healthy},
          {199.9, 20, D::healthy},
          {200, 20, D::needNewConfig}},
         15},
        {"a primary handshake from before the move does not count for the backup",
         0,
         true,
         {{181, 1, D::switchToBackup},
          {195.9, 1, D::healthy},
          {196, 1, D::healthy},
          {210.9, 1, D::healthy},
          {211, 1, D::needNewConfig}},
         181},
        {"no second move while on the backup, whatever the configuration says",
         0,
         true,
         {{15, none, D::switchToBackup}, {60, none, D::needNewConfig}, {61, none, D::needNewConfig}},
         15},
        {"a move before the current configuration: the wait counts from since",
         0,
         true,
         {{15, none, D::switchToBackup}, {114.9, none, D::healthy, 100}, {115, none, D::needNewConfig, 100}},
         15},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        FailoverPolicy policy;
        for (const Call& call : scenario.calls) {
            // The decision is also what performs the move: switchToBackup is returned once, and
            // the policy records that call's time as the moment of switching.
            const D decision =
                policy.decide(atOptional(call.lastHandshake), at(call.since.value_or(scenario.since)),
                              scenario.hasBackup, at(call.now));
            EXPECT_EQ(decision, call.expected) << "at " << call.now << ": " << name(decision);
        }
        EXPECT_EQ(policy.onBackup(), scenario.switchedAt.has_value());
        EXPECT_EQ(policy.switchedAt(), atOptional(scenario.switchedAt));
    }
}

TEST(FailoverPolicy, OnlyResetReturnsToThePrimary) {
    FailoverPolicy policy;
    EXPECT_EQ(policy.decide(std::nullopt, at(0), true, at(15)), D::switchToBackup);
    // Copied right after the move at 15 s, to compare with the policy once more decisions have
    // been made.
    const FailoverPolicy moved = policy;
    EXPECT_EQ(policy.decide(at(20), at(0), true, at(21)), D::healthy);
    // The 30 s of the backup ended at 45 s and no handshake is given, so a new configuration is
    // needed.
    EXPECT_EQ(policy.decide(std::nullopt, at(0), false, at(100)), D::needNewConfig);
    EXPECT_EQ(policy, moved) << "decide never clears the move";

    policy.reset();
    EXPECT_EQ(policy, FailoverPolicy());
    EXPECT_FALSE(policy.onBackup());
    EXPECT_EQ(policy.switchedAt(), std::nullopt);
    // After the reset the 15 s wait for the primary applies again, here from 200 to 215.
    EXPECT_EQ(policy.decide(std::nullopt, at(200), true, at(215)), D::switchToBackup) << "moves again";
    EXPECT_EQ(policy.switchedAt(), at(215));

    // A fresh policy, one moved at 15 s and one moved at 215 s are three different keys, so the
    // time of the move is part of the value.
    QSet<FailoverPolicy> set{FailoverPolicy(), moved, policy};
    EXPECT_EQ(set.size(), 3);
}
