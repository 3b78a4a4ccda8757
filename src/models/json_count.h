#pragma once
// Whole numbers in JSON from outside (the page, a server, a file).

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace tavik::models {

// A byte count or other whole number as a page writes it: an integer from 0
// to 2^53 - 1 (beyond that a page's number is no longer exact); none for a
// negative, fractional or larger number and for anything that is no number.
std::optional<std::uint64_t> json_exact_count(const nlohmann::json& value);

}  // namespace tavik::models
