/*
 * Tests forms::WaitUntil, which asks a condition and pauses between asks until it holds or a bound
 * in milliseconds runs out, against a fake clock so every timing is exact. FakeClock hands
 * WaitUntil a time reader and a pause function through forms::WaitClock; each pause is recorded
 * and moves the time on, so a test can check how many pauses ran, how long each was and where the
 * clock stopped.
 */
#include "forms/bounded_wait.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock that moves only when paused, by the pause asked for (or by less,
// as a wait woken early by a message would).
struct FakeClock {
    std::uint64_t now = 1000;
    std::uint32_t shortenBy = 0;
    std::vector<std::uint32_t> pauses;

    forms::WaitClock clock() {
        return {[this] { return now; },
                [this](std::uint32_t ms) {
                    pauses.push_back(ms);
                    // A pause shortened to nothing still moves the clock by 1 ms, so a wait woken
                    // early every time still reaches its bound: with step 4 and shortenBy 3, each
                    // pause advances 1 ms and ten pauses end at 1010.
                    now += ms > shortenBy ? ms - shortenBy : 1;
                }};
    }
};

TEST(BoundedWait, DoneAtOnceNeverPauses) {
    FakeClock fake;
    EXPECT_TRUE(forms::WaitUntil([] { return true; }, 500, 5, fake.clock()));
    EXPECT_TRUE(fake.pauses.empty());
}

TEST(BoundedWait, GivesUpAtTheBoundWithoutPausingPastIt) {
    const struct {
        std::uint32_t bound, step, shortenBy;
        std::uint64_t endsAt;
        std::size_t pauses;
    } cases[] = {
        {1000, 5, 0, 2000, 200},
        {12, 5, 0, 1012, 3},  // 5, 5, then the 2 left
        {10, 4, 3, 1010, 10}, // woken early: pauses of 1 ms
        {0, 5, 0, 1000, 0},
    };
    for (const auto& c : cases) {
        FakeClock fake;
        fake.shortenBy = c.shortenBy;
        int asks = 0;
        EXPECT_FALSE(forms::WaitUntil(
            [&] {
                ++asks;
                return false;
            },
            c.bound, c.step, fake.clock()));
        EXPECT_EQ(fake.now, c.endsAt) << c.bound;
        EXPECT_EQ(fake.pauses.size(), c.pauses) << c.bound;
        // The condition is asked once before the first pause and once after each pause, so even a
        // bound of 0 asks it once.
        EXPECT_EQ(static_cast<std::size_t>(asks), c.pauses + 1) << c.bound;
        for (auto p : fake.pauses) {
            EXPECT_LE(p, c.step);
            EXPECT_GT(p, 0u);
        }
    }
}

TEST(BoundedWait, StopsAtTheFirstAskThatHolds) {
    FakeClock fake;
    EXPECT_TRUE(forms::WaitUntil([&] { return fake.now >= 1017; }, 500, 5, fake.clock()));
    // Trace: asks at 1000, 1005, 1010 and 1015 fail, the fourth pause brings 1020, and the fifth
    // ask holds, so there are four pauses.
    EXPECT_EQ(fake.now, 1020u);
    EXPECT_EQ(fake.pauses.size(), 4u);
}

} // namespace
