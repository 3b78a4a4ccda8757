/*
 * Prints the message and flushes both standard error and the default logger, because abort runs no
 * destructors.
 */
#include "veltra/fatal.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

namespace veltra {

void fatal(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  spdlog::default_logger_raw()->flush();
  std::abort();
}

}  // namespace veltra
