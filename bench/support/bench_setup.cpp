/*
 * Prepares a benchmark process: tunes the allocator, opens a store in a throwaway folder and reads
 * the kernel's figures for the process.
 */
#include "bench/support/bench_setup.h"

#include <malloc.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "client_store/init.h"
#include "veltra/main_thread.h"

namespace tavik::bench {

void keep_freed_heap_pages() {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 64 << 20);
}

std::optional<std::filesystem::path> open_scratch_store(const char* name) {
  veltra::init_main_thread();
  char dir_template[] = "/tmp/tavik-bench-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) return std::nullopt;
  // Set before init(), so that the store opens in the new folder.
  setenv("TAVIK_DATA_DIR", dir, 1);
  app_client_store::init(name);
  return std::filesystem::path(dir);
}

std::optional<long> status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // stol() skips the blanks and stops at the unit: "VmRSS:  5120 kB" gives 5120.
    if (line.starts_with(field)) return std::stol(line.substr(std::string(field).size()));
  }
  return std::nullopt;
}

}  // namespace tavik::bench
