/*
 * Decides which chat list entries stay visible by running each through the text, tag, view and
 * user tests. Names and texts are case-folded and compared as substrings. The reply test is the
 * costly one: it needs the senders of quoted messages, worked out from the chat's cached messages
 * either beforehand with build_reply_labels or on the spot.
 */
#include "src/ui/chat_list/chat_list_screen/search_filter.h"

#include <algorithm>
#include <map>
#include <optional>

#include "src/models/fold_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/own_identity.h"

namespace tavik::chat_list {

namespace {

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool tag_passes(const ChatListEntry& e, std::string_view tag) {
  if (tag == kAllTags) return true;
  // A chat with tags goes on to the search below, so one that carries a tag spelled like kNoTag
  // passes too.
  if (tag == kNoTag && e.tags.empty()) return true;
  return std::ranges::find(e.tags, tag) != e.tags.end();
}

// The lower-cased labels of the messages that the chat's replies quote; none
// without cached messages. A reply holds the message it quotes as text, not
// as an id: one sent here "{author}: {preview}" (the author label the message
// menu gave), one built from the server's history the quoted message's own
// text, whose sender the chat's records name.
std::optional<std::vector<std::string>> replied_labels(const ChatListEntry& e) {
  const std::vector<wire::ChatMessage>* messages = chat_local::cached_chat_messages_view(e.id);
  if (!messages) return std::nullopt;
  std::string own;  // read once, only when an outgoing message needs it
  // The keys are views into the cached messages' texts, so the list must stay unchanged while this
  // map is in use.
  std::multimap<std::string_view, std::string> labels_by_text;
  // An incoming group message without a sender name keeps an empty label, which no non-empty name
  // matches.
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
    labels_by_text.emplace(m.text(), models::fold_case(label));
  }
  std::vector<std::string> replied;
  for (const wire::ChatMessage& m : *messages) {
    if (!m.has_reply_to() || m.reply_to().empty()) continue;
    // Equal texts cannot be told apart, so every sender counts: if Ann and Bob both wrote "ok", a
    // reply quoting "ok" is listed under both.
    const auto [from, to] = labels_by_text.equal_range(m.reply_to());
    if (from != to) {
      for (auto it = from; it != to; ++it) replied.push_back(it->second);
      continue;
    }
    // Tried only when no cached text equals the quote, so a cached "note: buy milk" is not split.
    // Otherwise "Ann: hello" yields "ann".
    const std::size_t colon = m.reply_to().find(": ");
    if (colon != std::string::npos) replied.push_back(models::fold_case(m.reply_to().substr(0, colon)));
  }
  return replied;
}

bool any_contains(const std::vector<std::string>& labels, std::string_view name) {
  return std::ranges::any_of(labels, [&](const std::string& l) { return contains(l, name); });
}

}  // namespace

// " @@Ann " gives "ann" for a mention or reply filter but "@@ann" for From, where an "@" may
// belong to the title.
std::string user_filter_name(const UserFilter& filter) {
  std::string_view name = models::trim_white_space(filter.username);
  if (filter.kind == UserFilterKind::Mention || filter.kind == UserFilterKind::ReplyTo) {
    while (!name.empty() && name.front() == '@') name.remove_prefix(1);
  }
  return models::fold_case(name);
}

// Chats without labels get no entry; user_filter_matches takes a missing entry as no match.
ReplyLabels build_reply_labels(const std::vector<ChatListEntry>& entries) {
  ReplyLabels out;
  for (const ChatListEntry& e : entries) {
    if (auto labels = replied_labels(e); labels && !labels->empty()) out[e.id] = std::move(*labels);
  }
  return out;
}

bool user_filter_matches(const ChatListEntry& entry, const UserFilter& filter, const ReplyLabels* replies) {
  if (filter.kind == UserFilterKind::None) return true;
  const std::string name = user_filter_name(filter);
  // A kind picked before a name is typed hides nothing.
  if (name.empty()) return true;
  switch (filter.kind) {
    case UserFilterKind::From:
      return contains(models::fold_case(entry.title), name);
    case UserFilterKind::Mention:
      // A prefix is enough: "ann" also finds "@annika".
      return contains(models::fold_case(entry.preview), "@" + name);
    case UserFilterKind::ReplyTo: {
      if (replies) {
        const auto found = replies->find(entry.id);
        return found != replies->end() && any_contains(found->second, name);
      }
      const auto labels = replied_labels(entry);
      return labels && any_contains(*labels, name);
    }
    case UserFilterKind::None:
      break;
  }
  return true;
}

// The result points into `entries`, so it is valid only while that vector lives unchanged. The
// reply test, which may read messages, runs last, on entries that passed the others.
std::vector<const ChatListEntry*> chat_list_entry_filter(const std::vector<ChatListEntry>& entries,
                                                         const EntryFilter& filter) {
  std::vector<const ChatListEntry*> kept;
  for (const ChatListEntry& e : entries) {
    if (!filter.query.empty() && !contains(models::fold_case(e.title), filter.query) &&
        !contains(models::fold_case(e.preview), filter.query)) {
      continue;
    }
    if (!tag_passes(e, filter.selected_tag)) continue;
    // Both sets are dereferenced here, so neither pointer may be null once an entry gets this far.
    if (!kept_in_view(e, filter.view, *filter.excluded_dm_chats, *filter.set_aside_chats)) continue;
    if (!user_filter_matches(e, filter.user, filter.reply_labels)) continue;
    kept.push_back(&e);
  }
  return kept;
}

}  // namespace tavik::chat_list
