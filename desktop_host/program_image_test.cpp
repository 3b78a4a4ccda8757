/*
 * Checks the listed ranges by looking up addresses whose kind is known, and the mapping thread by
 * watching the kernel's account of this process. The first test only needs the list and starts no
 * thread. The second starts the thread, then rereads /proc/self/smaps until the mapping that holds
 * one of the program's functions is fully resident.
 */
#include "desktop_host/program_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

namespace tavik::desktop_host {
namespace {

bool covered(const std::vector<ImageRange>& ranges, const void* address) {
  auto at = reinterpret_cast<std::uintptr_t>(address);
  for (const ImageRange& range : ranges) {
    // The end is exclusive: with start 0x1000 and length 0x1000, 0x1fff is covered and 0x2000 is
    // not.
    if (at >= range.start && at < range.start + range.length) return true;
  }
  return false;
}

// The non-zero initial value normally puts it in the data loaded from the file, so the test meets
// a writable address that is file-backed too.
int writable_global = 1;

TEST(ProgramImage, CoversTheProgramsCodeAndConstantsButNotItsWritableData) {
  auto ranges = read_only_image_ranges();
  ASSERT_FALSE(ranges.empty());
  constexpr std::string_view kConstant = "a constant of the program's own";
  EXPECT_TRUE(covered(ranges, reinterpret_cast<const void*>(&read_only_image_ranges)));
  EXPECT_TRUE(covered(ranges, kConstant.data()));
  EXPECT_FALSE(covered(ranges, &writable_global));
  // Not a shared library's code: only the program's image.
  EXPECT_FALSE(covered(ranges, reinterpret_cast<const void*>(&::getpid)));
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  for (const ImageRange& range : ranges) {
    EXPECT_EQ(range.start % page, 0u);
    EXPECT_EQ(range.length % page, 0u);
    EXPECT_GT(range.length, 0u);
  }
}

// Size and resident size (kB) of the mapping of /proc/self/smaps that holds
// `address`.
std::pair<long, long> mapping_sizes(const void* address) {
  auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  long size = -1;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0, end = 0;
    // A mapping's header line begins "start-end " and has its first colon later, in the device
    // number; a field line such as "Rss: 12 kB" has the colon before the first space.
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &start, &end) == 2 &&
        line.find(':') > line.find(' ')) {
      inside = at >= start && at < end;
      continue;
    }
    if (!inside) continue;
    long kb = 0;
    if (std::sscanf(line.c_str(), "Size: %ld kB", &kb) == 1) size = kb;
    // Rss follows Size within a mapping's block, so `size` is already set when this returns.
    if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) return {size, kb};
  }
  return {-1, -1};
}

TEST(ProgramImage, TheThreadMapsTheWholeCodeIn) {
  const void* code = reinterpret_cast<const void*>(&begin_mapping_program_image);
  begin_mapping_program_image();
  // The thread maps it in the background; wait for it, not for a time.
  auto [size, resident] = mapping_sizes(code);
  // Up to 500 waits of 20 ms, about 10 seconds. An address found in no mapping gives -1 for both
  // sizes, which ends the loop at once and fails the assertion on `size`.
  for (int i = 0; i < 500 && resident < size; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::tie(size, resident) = mapping_sizes(code);
  }
  ASSERT_GT(size, 0);
  EXPECT_EQ(resident, size);
}

}  // namespace
}  // namespace tavik::desktop_host
