/*
 * Turns gold amounts into short texts. Amounts below 1,000 are written out, those below 10^15 get
 * a K, M, B or T suffix, and larger ones the exponent form. The wide form joins in only above 64
 * bits.
 */
#include "src/ui/brainrot_catalog/gold_text.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace tavik::brainrot_catalog {

namespace {

// "9.99e20": two decimals and the power of ten.
std::string exponent_text(double v) {
  int e = static_cast<int>(std::floor(std::log10(v)));
  double m = v / std::pow(10.0, e);
  // Two decimals would round such a mantissa to "10.00". For 9,999,000,000,000,000 it is 9.999,
  // which becomes 0.9999 with the exponent raised: "1.00e16".
  if (m >= 9.995) {
    m /= 10;
    ++e;
  }
  return fmt::format("{:.2f}e{}", m, e);
}

}  // namespace

std::string format_short_number(std::uint64_t v) {
  if (v < 1'000) return fmt::format("{}", v);
  if (v < 1'000'000'000'000'000ULL) {
    constexpr std::array<std::pair<std::uint64_t, const char*>, 4> kSteps = {
        {{1'000'000'000'000ULL, "T"}, {1'000'000'000ULL, "B"}, {1'000'000ULL, "M"}, {1'000ULL, "K"}}};
    for (const auto& [threshold, suffix] : kSteps) {
      if (v < threshold) continue;
      const double m = static_cast<double>(v) / static_cast<double>(threshold);
      // Chosen before rounding, so 999,999 (999.999 thousands) gets no decimals and reads "1000K",
      // not "1.00M".
      const int decimals = m >= 100 ? 0 : m >= 10 ? 1 : 2;
      return fmt::format("{:.{}f}{}", m, decimals, suffix);
    }
  }
  return exponent_text(static_cast<double>(v));
}

std::string format_gold_amount(std::uint64_t v) { return format_short_number(v) + " gold"; }

std::string format_gold_amount_wide(unsigned __int128 v) {
  if (v <= std::numeric_limits<std::uint64_t>::max())
    return format_gold_amount(static_cast<std::uint64_t>(v));
  return exponent_text(static_cast<double>(v)) + " gold";
}

std::string format_gold_per_hour(std::uint64_t amount) { return format_gold_amount(amount) + " per hour"; }

}  // namespace tavik::brainrot_catalog
