#include "src/ui/home_feed/feed_text_store.h"

#include <algorithm>
#include <cstring>

namespace tavik::home_feed {

namespace {

// Under the allocator's threshold for mapping fresh pages, so the blocks of
// one build reuse the memory of the last.
constexpr std::size_t kBlockSize = 64 * 1024 - 64;

}  // namespace

char* FeedTextStore::room(std::size_t size) {
  if (size > left_) {
    const std::size_t block = std::max(size, kBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(block));
    next_ = blocks_.back().get();
    left_ = block;
  }
  char* at = next_;
  next_ += size;
  left_ -= size;
  return at;
}

std::string_view FeedTextStore::join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  if (size == 0) return {};
  char* const start = room(size);
  char* at = start;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  }
  return {start, size};
}

}  // namespace tavik::home_feed
