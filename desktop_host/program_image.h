#pragma once
// The program's own code and constant data, mapped in ahead of their first
// use. At start-up the main thread runs code it has never run, spread over
// megabytes of the program; each first touch of a page stops it on a page
// fault that maps the file's neighbouring pages (about 35 us each here, over
// a hundred of them before the first screen). A thread of its own maps them
// all at once instead, while the main thread waits for GTK and the page.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik::desktop_host {

// A page-aligned address range of the program's image.
struct ImageRange {
  std::uintptr_t start = 0;
  std::size_t length = 0;
};

// The program's segments loaded from its file that are never written: its
// code and its constant data. Writable ones are left out: their pages are
// copied at the first write anyway. Empty where the image cannot be read.
std::vector<ImageRange> read_only_image_ranges();

// Starts a thread that maps `read_only_image_ranges()` in and ends. Returns
// at once; does nothing where the kernel cannot (before Linux 5.14). It
// starts a thread: call it after anything that changes the environment.
void begin_mapping_program_image();

}  // namespace tavik::desktop_host
