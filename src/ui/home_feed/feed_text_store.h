#pragma once
// Storage for the texts of one feed build: copies go into large blocks
// instead of one allocation each, and all of them go at once when the store
// does. A view it hands out stays valid while the store lives, moves of the
// store included.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik::home_feed {

class FeedTextStore {
 public:
  FeedTextStore() = default;
  // A moved-from store is empty and takes new texts into blocks of its own.
  FeedTextStore(FeedTextStore&& other) noexcept
      : blocks_(std::move(other.blocks_)),
        next_(std::exchange(other.next_, nullptr)),
        left_(std::exchange(other.left_, 0)) {}
  FeedTextStore& operator=(FeedTextStore&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    next_ = std::exchange(other.next_, nullptr);
    left_ = std::exchange(other.left_, 0);
    return *this;
  }

  // The parts written one after another as one text.
  std::string_view join(std::initializer_list<std::string_view> parts);
  std::string_view keep(std::string_view text) { return join({text}); }

 private:
  char* room(std::size_t size);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace tavik::home_feed
