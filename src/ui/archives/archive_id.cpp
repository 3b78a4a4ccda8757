/*
 * Builds archive ids by reducing the title to an ASCII slug, one decoded character at a time, and
 * joining it to a millisecond stamp kept in a process-wide signal, which each new id moves
 * forward.
 */
#include "src/ui/archives/archive_id.h"

#include <algorithm>

#include "src/models/clock.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"

namespace tavik::archives {

namespace {

std::string slug_of(std::string_view title) {
  std::string slug;
  while (!title.empty()) {
    auto decoded = models::decode_first_char(title);
    if (!decoded) {  // a stray byte is no character of the slug
      title.remove_prefix(1);
      continue;
    }
    const char32_t c = decoded->code_point;
    if (c >= 'A' && c <= 'Z') {
      slug.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      slug.push_back(static_cast<char>(c));
    } else if (models::is_white_space(c)) {
      slug.push_back('-');
    }
    title.remove_prefix(decoded->length);
  }
  const auto first = slug.find_first_not_of('-');
  // A title of spaces gives only dashes; without this return, substr would get npos as its start
  // and throw.
  if (first == std::string::npos) return {};
  return slug.substr(first, slug.find_last_not_of('-') - first + 1);
}

}  // namespace

std::string make_archive_id(std::string_view title) {
  // With 5000 stored and the clock set back to 4990 this gives 5001.
  const std::int64_t ms = std::max(models::now_unix_ms(), LAST_ARCHIVE_ID_MS.peek() + 1);
  LAST_ARCHIVE_ID_MS.signal().set(ms);
  const std::string slug = slug_of(title);
  return (slug.empty() ? std::string("archive") : slug) + "-" + std::to_string(ms);
}

std::string archive_chat_id(std::string_view archive_id) {
  return std::string("archive-chat:").append(archive_id);
}

}  // namespace tavik::archives
