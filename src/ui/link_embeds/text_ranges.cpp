/*
 * Scans the text once from left to right and cuts it into typed runs. Where the character before
 * allows it, the link, mention and phone matchers are tried in that order; each returns the byte
 * length of its match, or 0 to let the next one try. A match is stored after the plain text
 * pending before it, and the scan resumes behind it. The results are views into the caller's text,
 * which has to outlive them.
 */
#include "src/ui/link_embeds/text_ranges.h"

namespace tavik::link_embeds {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

constexpr std::string_view kBeforeLink = "\"'(,:;<>";
constexpr std::string_view kBeforeMention = "!\"'(,./:;>?";
constexpr std::string_view kLinkEnd = "\"'<>`";
constexpr std::size_t kMinPhoneDigits = 7;
constexpr std::size_t kMaxPhoneDigits = 15;

bool may_follow(std::string_view text, std::size_t at, std::string_view allowed) {
  if (at == 0) return true;
  const char before = text[at - 1];
  return is_space(before) || allowed.find(before) != std::string_view::npos;
}

std::size_t link_length(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  std::size_t scheme = 0;
  if (rest.starts_with("https://")) {
    scheme = 8;
  } else if (rest.starts_with("http://")) {
    scheme = 7;
  } else {
    return 0;
  }
  std::size_t end = scheme;
  while (end < rest.size() && !is_space(rest[end]) && kLinkEnd.find(rest[end]) == std::string_view::npos)
    ++end;
  return end > scheme ? end : 0;
}

std::size_t mention_length(std::string_view text, std::size_t at) {
  if (text[at] != '@') return 0;
  std::size_t end = at + 1;
  while (end < text.size() && is_name_char(text[end])) ++end;
  return end > at + 1 ? end - at : 0;
}

std::size_t phone_length(std::string_view text, std::size_t at) {
  std::size_t end = at;
  if (text[end] == '+') ++end;
  if (end >= text.size() || !is_digit(text[end])) return 0;
  std::size_t digits = 0;
  std::size_t last_digit_end = end;
  while (end < text.size() && (is_digit(text[end]) || text[end] == '-' || text[end] == ' ')) {
    if (is_digit(text[end])) {
      ++digits;
      // Remembers the end of the last digit, so trailing blanks and dashes stay out: "5550100 - "
      // gives 7, and " - " is left as plain text.
      last_digit_end = end + 1;
    }
    ++end;
  }
  if (digits < kMinPhoneDigits || digits > kMaxPhoneDigits) return 0;
  return last_digit_end - at;
}

}  // namespace

std::vector<TextRange> detect_text_ranges(std::string_view text) {
  std::vector<TextRange> out;
  std::size_t plain_start = 0;
  auto take = [&](std::size_t at, std::size_t length, TextRangeKind kind) {
    if (at > plain_start) out.push_back({TextRangeKind::Plain, text.substr(plain_start, at - plain_start)});
    out.push_back({kind, text.substr(at, length)});
    plain_start = at + length;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (may_follow(text, i, kBeforeLink)) {
      if (const std::size_t n = link_length(text, i)) {
        take(i, n, TextRangeKind::Link);
        i += n;
        continue;
      }
    }
    const bool mention_place = may_follow(text, i, kBeforeMention);
    if (mention_place) {
      if (const std::size_t n = mention_length(text, i)) {
        take(i, n, TextRangeKind::Mention);
        i += n;
        continue;
      }
    }
    // At i == 0 mention_place is true, so text[i - 1] is read only when a character stands before.
    if ((mention_place || text[i - 1] == ')') && (text[i] == '+' || is_digit(text[i]))) {
      if (const std::size_t n = phone_length(text, i)) {
        take(i, n, TextRangeKind::Phone);
        i += n;
        continue;
      }
    }
    // After a failed number the next digit follows a digit and may not start one, so no tail of a
    // 16-digit run is taken.
    ++i;
  }
  if (plain_start < text.size()) out.push_back({TextRangeKind::Plain, text.substr(plain_start)});
  return out;
}

}  // namespace tavik::link_embeds
