#include "src/models/dm_channel_summary.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"

namespace tavik::models {

namespace {

// A present member must be a text; an absent one is empty unless required.
bool read_text(const nlohmann::json& item, const char* key, std::string& out, bool required) {
  auto it = item.find(key);
  if (it == item.end() || it->is_null()) return !required;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

std::optional<DmChannelSummary> summary_of(const nlohmann::json& item) {
  if (!item.is_object()) return std::nullopt;
  DmChannelSummary s;
  if (!read_text(item, "channel_id", s.channel_id, true) ||
      !read_text(item, "peer_tavikaccountid", s.peer_tavikaccountid, true) ||
      !read_text(item, "peer_username", s.peer_username, true) ||
      !read_text(item, "peer_display_name", s.peer_display_name, false) ||
      !read_text(item, "discovery_method", s.discovery_method, false) ||
      !read_text(item, "last_message", s.last_message, false))
    return std::nullopt;
  if (auto id = item.find("last_message_id"); id != item.end() && !id->is_null()) {
    if (!id->is_number_integer()) return std::nullopt;
    if (id->is_number_unsigned() && id->get<std::uint64_t>() > INT64_MAX) return std::nullopt;
    s.last_message_id = id->get<std::int64_t>();
  }
  if (auto created = item.find("created_at"); created != item.end() && !created->is_null()) {
    if (!created->is_string()) return std::nullopt;
    s.created_at = created->get<std::string>();
  }
  return s;
}

}  // namespace

std::optional<std::vector<DmChannelSummary>> parse_dm_channel_list(std::string_view text) {
  auto parsed = parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto list = parsed->find("dm_channels");
  if (list == parsed->end()) return std::vector<DmChannelSummary>{};
  if (!list->is_array()) return std::nullopt;
  std::vector<DmChannelSummary> summaries;
  summaries.reserve(list->size());
  for (const nlohmann::json& item : *list) {
    std::optional<DmChannelSummary> summary = summary_of(item);
    if (!summary) return std::nullopt;
    summaries.push_back(std::move(*summary));
  }
  return summaries;
}

}  // namespace tavik::models
