#include "MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Spins (without a clock) until `count` jobs wait for their share.
void UntilWaiting(const MemoryBudget& budget, int count) {
  while (budget.Waiting() < count) std::this_thread::yield();
}

TEST(MemoryBudgetTest, SharesThatFitAreTakenAtOnceAndGivenBack) {
  MemoryBudget budget(512);
  {
    MemoryBudget::Share a = budget.Take(200);
    MemoryBudget::Share b = budget.Take(312);
    EXPECT_EQ(a.Bytes(), 200u);
    EXPECT_EQ(budget.Held(), 512u);
    MemoryBudget::Share moved = std::move(b);
    EXPECT_EQ(b.Bytes(), 0u);
    EXPECT_EQ(budget.Held(), 512u);
    moved.Release();
    EXPECT_EQ(budget.Held(), 200u);
  }
  EXPECT_EQ(budget.Held(), 0u);
  EXPECT_EQ(budget.Waiting(), 0);
}

// A job whose share does not fit beside the others' waits until enough is
// given back; one that needs more than the whole budget runs alone.
TEST(MemoryBudgetTest, AShareThatDoesNotFitWaitsForTheOthers) {
  struct Case {
    std::uint64_t held, asked, taken;
  };
  const Case cases[] = {{300, 300, 300}, {1, 512, 512}, {100, 5000, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    MemoryBudget budget(512);
    MemoryBudget::Share first = budget.Take(c.held);
    std::atomic<bool> got{false};
    std::uint64_t taken = 0;
    std::thread second([&] {
      MemoryBudget::Share share = budget.Take(c.asked);
      taken = share.Bytes();
      got = true;
    });
    UntilWaiting(budget, 1);
    EXPECT_FALSE(got);
    first.Release();
    second.join();
    EXPECT_TRUE(got);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(budget.Held(), 0u);
  }
}

// Shares come in the order asked: a small one that would fit beside the
// others does not pass a large one that waits.
TEST(MemoryBudgetTest, ASmallShareDoesNotPassALargeOneThatWaits) {
  MemoryBudget budget(512);
  MemoryBudget::Share first = budget.Take(400);
  std::atomic<int> done{0};
  auto job = [&](std::uint64_t bytes) {
    MemoryBudget::Share share = budget.Take(bytes);
    ++done;
  };
  std::thread large(job, 300);
  UntilWaiting(budget, 1);
  std::thread small(job, 50);
  while (budget.Waiting() < 2 && done == 0) std::this_thread::yield();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(budget.Held(), 400u);
  first.Release();
  large.join();
  small.join();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(budget.Held(), 0u);
}

}  // namespace
