#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Memory that jobs running at once share: each takes its share before it
// starts and gives it back when it ends, so that together they never hold
// more than the budget. A job that needs more than the whole budget waits
// until no other job holds any, and then takes all of it: it runs alone.
class MemoryBudget {
 public:
  // What one job holds; given back when it goes.
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept;
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { Release(); }

    std::uint64_t Bytes() const { return bytes_; }
    void Release();

   private:
    friend class MemoryBudget;
    Share(MemoryBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
    MemoryBudget* budget_ = nullptr;
    std::uint64_t bytes_ = 0;
  };

  explicit MemoryBudget(std::uint64_t capacity) : capacity_(capacity) {}

  // Waits until `bytes` (at most the whole budget) fit beside what the other
  // jobs hold, and takes them. Shares are given in the order they are asked
  // for.
  Share Take(std::uint64_t bytes);

  std::uint64_t Capacity() const { return capacity_; }
  std::uint64_t Held() const;
  // How many jobs wait for their share.
  int Waiting() const;

 private:
  void Give(std::uint64_t bytes);

  const std::uint64_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::uint64_t held_ = 0;
  int waiting_ = 0;
  std::uint64_t nextTicket_ = 0;  // of the next job to ask
  std::uint64_t serving_ = 0;     // the ticket whose turn it is
};
