/*
 * Replaces the global new and delete to count live heap bytes, so that a test can ask how far they
 * rose above the level at which its AllocMeter was made. The live count runs all the time; the
 * peak is followed only while a meter exists.
 */
#include "src/ui/archives/archive_parsers/testing/alloc_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<int> g_meters{0};

void* counted(std::size_t size) {
  // malloc(0) may return null, which would look like running out of memory.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  // Counts the usable size, not the requested one, because a plain delete is not told the size and
  // released must subtract exactly what was added.
  const std::size_t live =
      g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  if (g_meters.load(std::memory_order_relaxed) > 0) {
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this thread's value is stored or
    // another thread has stored a higher one.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
  }
  return p;
}

void released(void* p) {
  if (p == nullptr) return;
  // The size has to be asked for before the block is freed.
  g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

// Every form that pairs with the plain delete is replaced, the nothrow ones
// too (std::stable_sort's buffer): a block from the sanitizer's own new must
// never reach this free. The meter links into every test of its area.
void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return counted(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { released(p); }
void operator delete[](void* p) noexcept { released(p); }
void operator delete(void* p, std::size_t) noexcept { released(p); }
void operator delete[](void* p, std::size_t) noexcept { released(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { released(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { released(p); }

namespace tavik::archives::testing {

AllocMeter::AllocMeter() : start_(g_live.load()) {
  g_peak.store(start_);
  g_meters.fetch_add(1);
}

AllocMeter::~AllocMeter() { g_meters.fetch_sub(1); }

std::size_t AllocMeter::peak() const {
  const std::size_t peak = g_peak.load();
  return peak > start_ ? peak - start_ : 0;
}

}  // namespace tavik::archives::testing
