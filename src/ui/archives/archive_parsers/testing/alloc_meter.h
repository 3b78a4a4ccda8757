#pragma once
// How much heap a piece of code takes at its peak: the test binary that
// links this library counts every operator new and delete, and a meter
// reads the most bytes live at once since it was made, above what was live
// then. Counts the calling thread's allocations and every other thread's
// alike, so measure code that runs alone.

#include <cstddef>

namespace tavik::archives::testing {

class AllocMeter {
 public:
  AllocMeter();
  AllocMeter(const AllocMeter&) = delete;
  AllocMeter& operator=(const AllocMeter&) = delete;
  ~AllocMeter();

  // The most bytes live at once above the start, since the meter was made.
  std::size_t peak() const;

 private:
  std::size_t start_;
};

}  // namespace tavik::archives::testing
