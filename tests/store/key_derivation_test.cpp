/*
 * Checks that one object derives its key a single time, whether a background worker or the first
 * caller does the work. The password callback counts the derivations, and equal addresses show
 * that callers share one cached key.
 */
#include "store/key_derivation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr const char* kPassword = "pemafolu8462";

// A derivation that counts how often its password is read: once per
// derivation.
struct CountedDerivation {
    // Atomic because the callback may run on the worker thread. Declared before the derivation so
    // that it is destroyed after it, when no worker can still count.
    std::atomic<int> reads = 0;
    KeyDerivation derivation{[this] {
        ++reads;
        return std::string(kPassword);
    }};
};

TEST(KeyDerivationTest, CallersAskingWhileTheWorkerDerivesWaitForItsKey) {
    const DatabaseKey expected = DatabaseKey::Derive(kPassword);
    CountedDerivation counted;
    counted.derivation.Start();
    // Sized before the threads start: each writes its own element, and no element moves meanwhile.
    std::vector<const DatabaseKey*> keys(4);
    std::vector<std::thread> callers;
    for (auto& key : keys)
        callers.emplace_back([&] { key = &counted.derivation.Key(); });
    for (std::thread& caller : callers)
        caller.join();
    for (const DatabaseKey* key : keys) {
        EXPECT_EQ(key, keys.front()) << "one cached key";
        EXPECT_EQ(*key, expected);
    }
    // Starting again once the key exists must neither derive nor replace it.
    counted.derivation.Start();
    EXPECT_EQ(&counted.derivation.Key(), keys.front());
    EXPECT_EQ(counted.reads, 1) << "derived once, by the worker";
}

TEST(KeyDerivationTest, WithoutAWorkerTheFirstCallerDerivesTheSameKey) {
    CountedDerivation counted;
    counted.derivation.Join();
    EXPECT_EQ(counted.reads, 0) << "joining derives nothing";
    EXPECT_EQ(counted.derivation.Key(), DatabaseKey::Derive(kPassword));
    EXPECT_EQ(counted.reads, 1);
}

TEST(KeyDerivationTest, AWorkerNobodyAskedIsJoinedWhenTheDerivationGoes) {
    CountedDerivation counted;
    counted.derivation.Start();
    counted.derivation.Join();
    EXPECT_EQ(counted.reads, 1);
    auto unused = std::make_unique<KeyDerivation>([] { return std::string(kPassword); });
    unused->Start();
    // Destroys the object with its worker possibly still deriving; the test passes if this returns
    // normally.
    unused.reset();
}

}  // namespace
