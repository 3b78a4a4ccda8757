// Bytes as up to five pages of one group's channel-access answer (each page
// a two-byte little-endian length and that many bytes), decoded as the
// request decodes them and collected. Besides not crashing: the collector
// refuses exactly what the rules below refuse, an accepted answer holds only
// trimmed UUID ids, at most 500 of them, and applying it replaces the group's
// earlier channels and nothing of another group's.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/state/group_config_sync/channel_access_answer.h"
#include "wire/record_codec.h"

namespace {

using tavik::group_config_sync::AppliedChannelAccess;
using tavik::group_config_sync::ChannelAccessCollector;
using tavik::groups_api::ChannelAccessEntries;
using tavik::groups_api::ListChannelAccessResponse;

void check(bool ok) {
  if (!ok) std::abort();
}

constexpr const char* kEarlier = "0b6d1f2e-3c4a-4b5c-8d9e-0f1a2b3c4d5e";
constexpr const char* kOtherGroups = "3e9a4c5b-6f7d-4e8f-9a2b-3c4d5e6f7081";

bool uuid_like(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if ((i == 8 || i == 13 || i == 18 || i == 23) ? c != '-' : !hex) return false;
  }
  return true;
}

// The rules, written out once more without the collector.
bool acceptable(const std::vector<ListChannelAccessResponse>& pages) {
  std::set<std::string> seen;
  for (const auto& page : pages) {
    if (page.view_acl_epoch() != pages.front().view_acl_epoch() ||
        page.searchability_revision() != pages.front().searchability_revision()) {
      return false;
    }
    for (const auto& record : page.access()) {
      const std::string id(tavik::models::trim_white_space(record.channel_uuid()));
      if (!uuid_like(id) || record.view_acl_epoch() != page.view_acl_epoch()) return false;
      if (!seen.insert(id).second || seen.size() > 500) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<ListChannelAccessResponse> pages;
  std::size_t at = 0;
  while (pages.size() < 5 && at + 2 <= size) {
    const std::size_t length = data[at] | (static_cast<std::size_t>(data[at + 1]) << 8);
    at += 2;
    if (length > size - at) break;
    auto page = tavik::wire::decode_record<ListChannelAccessResponse>(
        std::string_view(reinterpret_cast<const char*>(data + at), length));
    at += length;
    if (!page) return 0;  // an undecodable page ends the refresh before collecting
    pages.push_back(std::move(*page));
  }
  if (pages.empty()) return 0;

  ChannelAccessCollector collector;
  bool accepted = true;
  for (const auto& page : pages) {
    if (!collector.take(page)) {
      accepted = false;
      break;
    }
  }
  check(accepted == acceptable(pages));
  if (!accepted) return 0;

  const auto& answer = collector.answer();
  check(answer.entries.size() <= 500);
  for (const auto& [id, access] : answer.entries) check(uuid_like(id));

  const ChannelAccessEntries before{{kEarlier, {}}, {kOtherGroups, {{"mods"}, {}, false, false}}};
  const AppliedChannelAccess earlier{{kEarlier}, 0, 0};
  if (!tavik::group_config_sync::is_current_answer(answer, 0, &earlier)) {
    check(answer.view_acl_epoch < 0 || answer.searchability_revision < 0);
    return 0;
  }
  const ChannelAccessEntries after = tavik::group_config_sync::with_answer_applied(before, &earlier, answer);
  check(after.contains(kEarlier) == answer.entries.contains(kEarlier));
  for (const auto& [id, access] : answer.entries) check(after.at(id) == access);
  if (!answer.entries.contains(kOtherGroups)) check(after.at(kOtherGroups) == before.at(kOtherGroups));
  check(after.size() == answer.entries.size() + 1 - (answer.entries.contains(kOtherGroups) ? 1 : 0));
  const AppliedChannelAccess record = tavik::group_config_sync::applied_record(answer);
  check(record.channel_ids.size() == answer.entries.size());
  return 0;
}
