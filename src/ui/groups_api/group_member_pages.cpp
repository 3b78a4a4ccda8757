/*
 * Fetches a group's members page by page and merges them into the shared member signals.
 * fetch_page builds the request, parse_members_page accepts or refuses the reply as a whole, and
 * apply_members_page lands it. The stored cursor links one page to the next: each landed page
 * replaces or removes it, and a load-more starts from it. A first page has to land before a
 * load-more can send anything.
 */
#include "src/ui/groups_api/group_member_pages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "src/models/strict_json.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_path.h"
#include "veltra/logging.h"

namespace tavik::groups_api {

namespace {

constexpr std::string_view kMembersPage = "/members?limit=100";

// False means a value of the wrong type, null included. An absent key is fine and leaves the
// member's default in place.
bool read_text(const nlohmann::json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

std::optional<group_members::GroupMember> member_of(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  group_members::GroupMember member;
  if (!read_text(value, "tavikaccountid", member.tavikaccountid) ||
      !read_text(value, "username", member.username) ||
      !read_text(value, "display_name", member.display_name) ||
      !read_text(value, "nickname", member.nickname))
    return std::nullopt;
  if (auto it = value.find("archived"); it != value.end()) {
    if (!it->is_boolean()) return std::nullopt;
    member.archived = it->get<bool>();
  }
  return member;
}

// Removes the group from MEMBER_PAGES_IN_FLIGHT when it goes, also when the
// task is ended early.
struct InFlight {
  std::string group;
  ~InFlight() { MEMBER_PAGES_IN_FLIGHT->erase(group); }
};

veltra::Task<bool> fetch_page(std::string group_id, std::optional<std::string> cursor) {
  auto path = group_path(group_id, kMembersPage);
  if (!path) co_return false;
  // The path already carries "?limit=100", so the cursor joins with "&". Unencoded, an "&" inside
  // the cursor would end it early and start another parameter.
  if (cursor) path->append("&cursor=").append(api::encode_uri_component(*cursor));
  auto answer = co_await api::fetch_body(api::get_call(api::api_url(*path)), api::ObserveSend::No);
  if (!answer) co_return false;
  std::optional<MembersPage> page = parse_members_page(*answer);
  if (!page) {
    veltra::log::logger("groups")->warn("list_group_members: malformed members page for {}", group_id);
    co_return false;
  }
  // The id is trimmed to match the key load_more_group_members looks up. Stored under " g ", a
  // cursor would not be found for "g".
  co_return apply_members_page(std::string(models::trim_white_space(group_id)), cursor, std::move(*page));
}

}  // namespace

std::optional<MembersPage> parse_members_page(std::string_view text) {
  auto parsed = models::parse_json_strict(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto members = parsed->find("members");
  if (members == parsed->end() || !members->is_array()) return std::nullopt;
  MembersPage page;
  for (const nlohmann::json& item : *members) {
    auto member = member_of(item);
    // One unreadable member refuses the whole page, so a page never lands with gaps while its
    // cursor moves on.
    if (!member) return std::nullopt;
    page.members.push_back(std::move(*member));
  }
  if (auto it = parsed->find("next_cursor"); it != parsed->end()) {
    if (!it->is_string()) return std::nullopt;
    page.next_cursor = it->get<std::string>();
  }
  if (auto it = parsed->find("member_count"); it != parsed->end()) {
    // The JSON library stores a whole number without a minus sign as unsigned, so 0 and 5 pass
    // while -1 and 5.0 refuse the page.
    if (!it->is_number_unsigned()) return std::nullopt;
    page.member_count = it->get<std::uint64_t>();
  }
  return page;
}

bool apply_members_page(const std::string& group_id, const std::optional<std::string>& cursor,
                        MembersPage page) {
  // This check comes before any write, so a dropped page leaves members, count and cursor as they
  // were. If the page was asked for with "m2" and the group now holds "m9", it is stale. A first
  // page has no such check and lands whenever it arrives.
  if (cursor) {
    const auto& cursors = GROUP_MEMBER_CURSORS.peek();
    auto held = cursors.find(group_id);
    if (held == cursors.end() || held->second != *cursor) return false;
  }
  group_members::GROUP_MEMBERS.with_mut([&](auto& by_group) {
    auto& list = by_group[group_id];
    if (!cursor) list.clear();
    for (group_members::GroupMember& member : page.members) {
      // The list includes members just added from this page, so a repeat within one page is
      // skipped too. The entry already listed keeps its old details.
      const bool listed = std::ranges::any_of(
          list, [&](const auto& known) { return known.tavikaccountid == member.tavikaccountid; });
      if (!listed) list.push_back(std::move(member));
    }
  });
  if (page.member_count) {
    GROUP_MEMBER_COUNTS.with_mut([&](GroupMemberCounts& counts) { counts[group_id] = *page.member_count; });
  }
  GROUP_MEMBER_CURSORS.with_mut([&](auto& cursors) {
    // Without a next cursor the entry is erased, and that is how a later load-more knows the end
    // was reached.
    if (page.next_cursor)
      cursors[group_id] = *page.next_cursor;
    else
      cursors.erase(group_id);
  });
  return true;
}

// Takes no in-flight mark, so it may overtake a load-more. That page then lands only if the group
// still holds the cursor it was sent with.
veltra::Task<bool> list_group_members(std::string group_id) {
  co_return co_await fetch_page(std::move(group_id), std::nullopt);
}

veltra::Task<bool> load_more_group_members(std::string group_id) {
  const std::string group(models::trim_white_space(group_id));
  if (group.empty()) co_return false;
  if (!MEMBER_PAGES_IN_FLIGHT->insert(group).second) co_return false;
  // Made only once the insert has succeeded. Made earlier, a refused second call would erase the
  // first call's entry on its way out.
  InFlight mark{group};
  const auto& cursors = GROUP_MEMBER_CURSORS.peek();
  auto cursor = cursors.find(group);
  if (cursor == cursors.end()) co_return false;
  // fetch_page takes its own copy of the cursor, so the map may change during the wait, and the
  // copy is what the landing compares with the cursor then held.
  co_return co_await fetch_page(group, cursor->second);
}

}  // namespace tavik::groups_api
