#include "src/ui/chat_list/chat_list_screen/search_filter.h"

#include <algorithm>
#include <map>

#include "src/models/white_space.h"
#include "src/ui/chat_list/message_search_view/search_text.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/own_identity.h"

namespace tavik::chat_list {

namespace {

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool tag_passes(const ChatListEntry& e, std::string_view tag) {
  if (tag == kAllTags) return true;
  if (tag == kNoTag && e.tags.empty()) return true;
  return std::ranges::find(e.tags, tag) != e.tags.end();
}

bool replies_to(const ChatListEntry& e, const std::string& name) {
  const auto messages = chat_local::load_cached_chat_messages(e.id);
  if (!messages) return false;
  std::string own;  // read once, only when an outgoing message needs it
  std::multimap<std::string, std::string> labels;
  for (const wire::ChatMessage& m : *messages) {
    std::string label;
    if (m.has_sender_name()) {
      label = m.sender_name();
    } else if (m.is_outgoing()) {
      if (own.empty()) own = chat_local::own_display_label();
      label = own;
    } else if (!e.is_group) {
      label = e.title;
    }
    labels.emplace(std::to_string(m.id()), fold_case(label));
  }
  for (const wire::ChatMessage& m : *messages) {
    if (!m.has_reply_to()) continue;
    const auto [from, to] = labels.equal_range(m.reply_to());
    for (auto it = from; it != to; ++it) {
      if (contains(it->second, name)) return true;
    }
  }
  return false;
}

}  // namespace

std::string user_filter_name(const UserFilter& filter) {
  std::string_view name = models::trim_white_space(filter.username);
  if (filter.kind == UserFilterKind::Mention || filter.kind == UserFilterKind::ReplyTo) {
    while (!name.empty() && name.front() == '@') name.remove_prefix(1);
  }
  return fold_case(name);
}

bool user_filter_matches(const ChatListEntry& entry, const UserFilter& filter) {
  if (filter.kind == UserFilterKind::None) return true;
  const std::string name = user_filter_name(filter);
  if (name.empty()) return true;
  switch (filter.kind) {
    case UserFilterKind::From:
      return contains(fold_case(entry.title), name);
    case UserFilterKind::Mention:
      return contains(fold_case(entry.preview), "@" + name);
    case UserFilterKind::ReplyTo:
      return replies_to(entry, name);
    case UserFilterKind::None:
      break;
  }
  return true;
}

std::vector<const ChatListEntry*> chat_list_entry_filter(const std::vector<ChatListEntry>& entries,
                                                         const EntryFilter& filter) {
  std::vector<const ChatListEntry*> kept;
  for (const ChatListEntry& e : entries) {
    if (!filter.query.empty() && !contains(fold_case(e.title), filter.query) &&
        !contains(fold_case(e.preview), filter.query)) {
      continue;
    }
    if (!tag_passes(e, filter.selected_tag)) continue;
    if (!kept_in_view(e, filter.view, *filter.excluded_dm_chats, *filter.set_aside_chats)) continue;
    if (!user_filter_matches(e, filter.user)) continue;
    kept.push_back(&e);
  }
  return kept;
}

}  // namespace tavik::chat_list
