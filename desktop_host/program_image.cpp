#include "desktop_host/program_image.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#ifndef MADV_POPULATE_READ
#define MADV_POPULATE_READ 22
#endif

namespace tavik::desktop_host {

namespace {

constexpr std::size_t kStep = 256 * 1024;

int collect_main_program(dl_phdr_info* info, size_t, void* data) {
  auto& ranges = *static_cast<std::vector<ImageRange>*>(data);
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0 || header.p_memsz == 0) continue;
    std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
    std::uintptr_t end = start + header.p_memsz;
    start &= ~(page - 1);
    end = (end + page - 1) & ~(page - 1);
    ranges.push_back({start, end - start});
  }
  return 1;  // the first object listed is the program itself
}

}  // namespace

std::vector<ImageRange> read_only_image_ranges() {
  std::vector<ImageRange> ranges;
  dl_iterate_phdr(collect_main_program, &ranges);
  return ranges;
}

void begin_mapping_program_image() {
  std::vector<ImageRange> ranges = read_only_image_ranges();
  if (ranges.empty()) return;
  std::thread([ranges = std::move(ranges)] {
    for (const ImageRange& range : ranges) {
      // In steps: each holds the process's address-space lock, and the main
      // thread's own mappings (a thread's stack, a loaded module) wait for it.
      for (std::size_t done = 0; done < range.length; done += kStep) {
        std::size_t length = std::min(kStep, range.length - done);
        // Failing only means the faults happen where they would have anyway.
        if (madvise(reinterpret_cast<void*>(range.start + done), length, MADV_POPULATE_READ) != 0) return;
      }
    }
  }).detach();
}

}  // namespace tavik::desktop_host
