/*
 * Shares the memory budget among jobs under one mutex. Take hands out tickets, so requests are
 * granted strictly in the order they arrive. Each granted Share is a move-only token that gives
 * its bytes back when it is released, moved over or destroyed. Give subtracts the bytes and wakes
 * every waiter to check again.
 */
#include "MemoryBudget.h"

#include <algorithm>
#include <utility>

// The moved-from share holds nothing, so its destructor gives nothing back.
MemoryBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryBudget::Share& MemoryBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void MemoryBudget::Share::Release() {
  if (budget_ != nullptr) budget_->Give(bytes_);
  budget_ = nullptr;
  bytes_ = 0;
}

MemoryBudget::Share MemoryBudget::Take(std::uint64_t bytes) {
  // Capping the request at the capacity lets an oversized job run once held_ reaches zero.
  bytes = std::min(bytes, capacity_);
  std::unique_lock lock(mutex_);
  // In the order asked: a large share is not passed over by small ones for
  // ever.
  const std::uint64_t ticket = nextTicket_++;
  auto ready = [&] { return ticket == serving_ && held_ + bytes <= capacity_; };
  if (!ready()) {
    ++waiting_;
    freed_.wait(lock, ready);
    --waiting_;
  }
  ++serving_;
  held_ += bytes;
  lock.unlock();
  // Waking everyone lets the next ticket holder see that serving_ has moved on.
  freed_.notify_all();  // the next in line may fit as well
  return Share(this, bytes);
}

void MemoryBudget::Give(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    held_ -= bytes;
  }
  freed_.notify_all();
}

std::uint64_t MemoryBudget::Held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

int MemoryBudget::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}
