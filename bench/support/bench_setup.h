#pragma once
// Set-up that several benchmark programs share before they measure.

#include <filesystem>
#include <optional>

namespace tavik::bench {

// Keeps freed heap pages between iterations: otherwise whichever benchmark
// happens to free at the top of the heap pays page faults in every round,
// and that, not the code, decides the ratio.
void keep_freed_heap_pages();

// Makes this the main thread and opens the client store `name` in a fresh
// temporary data folder (TAVIK_DATA_DIR), which the caller removes at the
// end. None when no folder could be made.
std::optional<std::filesystem::path> open_scratch_store(const char* name);

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); none when it
// cannot be read. Writing "5" to /proc/self/clear_refs resets VmHWM.
std::optional<long> status_kib(const char* field);

}  // namespace tavik::bench
