#pragma once
// How long a cool-down lasts, as the report and appeal results say it.

#include <cstdint>
#include <string>

namespace tavik::api {

// "less than a minute" below one minute; "Nm" below one hour; else "Nh Mm",
// or "Nh" when no minutes remain.
std::string minutes_text(std::uint64_t ms);

}  // namespace tavik::api
