#pragma once
// "Stops the program": one error line on standard error and the log, then abort.

#include <string_view>

namespace veltra {

[[noreturn]] void fatal(std::string_view message);

}  // namespace veltra
