// Arbitrary bytes read as a message search page and as a search cursor.
// Besides not crashing: a page that reads, written back as JSON, reads as
// the same page; and a text the cursor check accepts has the cursor's shape.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/ui/read_state_api/message_search.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

nlohmann::json written(const tavik::api::GlobalMessageSearchPage& page) {
  nlohmann::json hits = nlohmann::json::array();
  for (const auto& h : page.hits) {
    nlohmann::json hit{{"group_name", h.group_name},
                       {"searchability_revision", h.searchability_revision},
                       {"channel_id", h.channel_id},
                       {"channel_name", h.channel_name},
                       {"message_id", h.message_id},
                       {"author_tavikaccountid", h.author_tavikaccountid},
                       {"author_username", h.author_username},
                       {"author_display_name", h.author_display_name},
                       {"author_avatar_url", h.author_avatar_url},
                       {"body", h.body},
                       {"kind", h.kind},
                       {"ts_ms", h.ts_ms}};
    if (h.group_id) hit["group_id"] = *h.group_id;
    hits.push_back(std::move(hit));
  }
  nlohmann::json out{{"hits", std::move(hits)}};
  if (page.next_cursor) out["next_cursor"] = *page.next_cursor;
  return out;
}

bool cursor_shaped(std::string_view text) {
  if (text.size() != 86 || text[0] != '2') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if ((i - 1) % 17 == 0 ? c != '.' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(tavik::api::is_search_cursor(bytes) == cursor_shaped(bytes));
  auto page = tavik::api::parse_search_page(bytes);
  if (!page) return 0;
  // Texts that are not valid UTF-8 cannot be written back as JSON.
  std::string again_text;
  try {
    again_text = written(*page).dump();
  } catch (const nlohmann::json::type_error&) {
    return 0;
  }
  auto again = tavik::api::parse_search_page(again_text);
  check(again.has_value());
  check(again->hits == page->hits && again->next_cursor == page->next_cursor);
  return 0;
}
