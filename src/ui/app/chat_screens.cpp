#include "src/ui/app/chat_screens.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "src/models/white_space.h"
#include "src/ui/app/screen_parts.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_name.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/home_feed/system_view.h"
#include "src/ui/home_feed/view/home_feed_view.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"

namespace tavik::app {

using veltra::Element;

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

constexpr std::array kViewOwnHandlers{
    ViewOwnHandler{ChatKind::Home, "on_back", "Home is a tab: its header has no back"},
    ViewOwnHandler{ChatKind::Home, "on_title_tap", "the title opens the view's own info panel"},
    ViewOwnHandler{ChatKind::Direct, "on_title_tap", "the title opens the view's own info panel"},
    ViewOwnHandler{ChatKind::SelfNotes, "on_title_tap", "the title opens the view's own info panel"},
    ViewOwnHandler{ChatKind::GroupInfo, "on_title_tap", "the screen already is the group's info"},
};

// A group channel is titled by its cached name, else by its id.
std::string channel_title(const std::string& group_id, const std::string& channel_id) {
  auto name = chat_list::cached_channel_name(group_id, channel_id);
  return name && !name->empty() ? std::move(*name) : channel_id;
}

// A group's name as its row has it now, so a rename shows in the screens
// opened before it; the name the screen was opened with while the group has
// no row or a blank name there.
std::string current_group_name(const std::string& group_id, const std::string& opened_with) {
  for (const wire::UserGroupRecord& row : groups_api::USER_GROUPS.read()) {
    if (row.id() == group_id && !models::trim_white_space(row.name()).empty()) return row.name();
  }
  return opened_with.empty() ? groups_api::lookup_group_display(group_id).name : opened_with;
}

// The channel list's channel as the chat screen its title's info screen
// returns to.
screens::Chat channel_chat(const screens::GroupChat& s) {
  screens::Chat channel;
  channel.chat_id = s.channel_id;
  channel.title = channel_title(s.group_id, s.channel_id);
  channel.group = std::pair(s.group_id, groups_api::lookup_group_display(s.group_id).name);
  return channel;
}

std::string group_of(const ChatScreen& shown) {
  return std::visit(
      Overloaded{[](const screens::Home&) { return std::string(); },
                 [](const screens::Chat& s) { return s.group ? s.group->first : std::string(); },
                 [](const screens::GroupChat& s) { return s.group_id; },
                 [](const screens::GroupInfo& s) { return s.group_id; }},
      shown);
}

// A chat-list entry as the chat list opens it, at the message when one is
// named.
void open_listed_entry(const ShellHandlers& h, const chat_list::ChatListEntry& entry,
                       std::optional<std::uint64_t> focus) {
  if (entry.is_group) {
    h.open_group_from_chats(entry.id, entry.title);
  } else {
    h.open_chat_from_chats(entry.id, entry.title, focus);
  }
}

// A jump to a listed chat's message. From Home the chat opens as opened
// from Home (its back returns there, the feed keeps its scroll offset);
// from any other chat as the chat list opens it.
veltra::Callback<std::string, std::optional<std::int64_t>> open_listed_chat(const ShellHandlers& h,
                                                                            ChatKind kind) {
  if (kind == ChatKind::Home) {
    return [h](std::string entry_id, std::optional<std::int64_t> number) {
      home_feed::open_listed_chat_alt_handler(
          entry_id, number, [h](chat_list::ChatListEntry entry, std::optional<std::uint64_t> focus) {
            if (entry.is_group) {
              h.open_group_from_chats(entry.id, entry.title);
            } else {
              h.open_chat_by_id_from_home(entry.id, entry.title, focus);
            }
          });
    };
  }
  return [h](std::string entry_id, std::optional<std::int64_t> number) {
    auto entry = chat_list::listed_chat_entry(entry_id);
    if (!entry) return;
    std::optional<std::uint64_t> focus;
    if (number && *number > 0) focus = static_cast<std::uint64_t>(*number);
    open_listed_entry(h, *entry, focus);
  };
}

veltra::Callback<> back_of(const ShellHandlers& h, const ChatScreen& shown) {
  return std::visit(
      Overloaded{
          [](const screens::Home&) { return veltra::Callback<>(); },
          [h](const screens::Chat& s) { return veltra::Callback<>([h, s] { h.chat_back(s); }); },
          [h](const screens::GroupChat& s) { return veltra::Callback<>([h, s] { h.group_chat_back(s); }); },
          [h](const screens::GroupInfo& s) { return veltra::Callback<>([h, s] { h.group_info_back(s); }); }},
      shown);
}

// A group channel's title opens the group's info screen over the channel.
veltra::Callback<> title_tap_of(const ShellHandlers& h, const ChatScreen& shown) {
  std::optional<screens::Chat> channel;
  if (const auto* chat = std::get_if<screens::Chat>(&shown); chat && chat->group) channel = *chat;
  if (const auto* listed = std::get_if<screens::GroupChat>(&shown)) channel = channel_chat(*listed);
  if (!channel) return {};
  return [h, channel = *std::move(channel)] { h.open_group_info(channel); };
}

chat_view::ChatViewProps chat_props(const ChatScreen& shown) {
  chat_view::ChatViewProps props;
  if (const auto* s = std::get_if<screens::Chat>(&shown)) {
    props.focus_message_id = s->focus_message_id;
    props.chat_id = s->chat_id;
    props.title = s->title;
    if (s->group) {
      props.group_id = s->group->first;
      props.group_name = current_group_name(s->group->first, s->group->second);
    }
    props.is_group = s->group.has_value();
    props.reply_to_focus = s->reply_to_focus;
  } else if (const auto* s = std::get_if<screens::GroupChat>(&shown)) {
    props.chat_id = s->channel_id;
    props.title = channel_title(s->group_id, s->channel_id);
    props.group_id = s->group_id;
    props.group_name = groups_api::lookup_group_display(s->group_id).name;
    props.is_group = true;
  } else if (const auto* s = std::get_if<screens::GroupInfo>(&shown)) {
    // The chat view in its group-info place, without a composer.
    props.chat_id = s->channel.chat_id;
    props.title = s->channel.title;
    props.group_id = s->group_id;
    props.group_name = current_group_name(s->group_id, s->group_name);
    props.is_group = true;
    props.hide_composer = true;
    props.open_group_info = true;
  }
  return props;
}

}  // namespace

ChatKind chat_kind(const ChatScreen& shown) {
  return std::visit(Overloaded{[](const screens::Home&) { return ChatKind::Home; },
                               [](const screens::Chat& s) {
                                 if (s.group) return ChatKind::GroupChannel;
                                 return s.chat_id == "self" ? ChatKind::SelfNotes : ChatKind::Direct;
                               },
                               [](const screens::GroupChat&) { return ChatKind::GroupChannel; },
                               [](const screens::GroupInfo&) { return ChatKind::GroupInfo; }},
                    shown);
}

chat_view::ChatViewCallbacks chat_view_callbacks(const ShellHandlers& h, const ChatScreen& shown) {
  const std::string group = group_of(shown);
  chat_view::ChatViewCallbacks callbacks;
  callbacks.on_back = back_of(h, shown);
  callbacks.on_open_contact = [h, group](std::string account, std::string name, bool) {
    h.navigate_with_screen_copy_handler(contact_of(std::move(account), std::move(name), group));
  };
  callbacks.on_open_chat = [h](std::string chat_id, std::string title) {
    h.open_chat_from_view(std::move(chat_id), std::move(title));
  };
  callbacks.on_open_listed_chat = open_listed_chat(h, chat_kind(shown));
  callbacks.on_open_home_settings = [h] { h.open_home_settings(); };
  callbacks.on_title_tap = title_tap_of(h, shown);
  // A reply asked for from a Home line is written in the line's own chat,
  // opened from Home as the line's jump opens it, with the reply bar set.
  callbacks.on_home_reply = [h](chat_view::HomeReply reply) {
    home_feed::leave_home_then([h, reply = std::move(reply)]() mutable {
      h.reply_from_home(std::move(reply.chat_id), std::move(reply.title), reply.message_id);
    });
  };
  callbacks.on_send_self_note = send_self_note;
  // A member row of the info panel opens the member's card in its group.
  auto open_member = [h, group](std::string account, std::string name, std::string row_group) {
    if (row_group.empty()) row_group = group;
    h.navigate_with_screen_copy_handler(
        contact_of(std::move(account), std::move(name), std::move(row_group)));
  };
  callbacks.on_member_avatar_tap = open_member;
  callbacks.on_member_name_tap = open_member;
  return callbacks;
}

std::span<const ViewOwnHandler> view_own_handlers() { return kViewOwnHandlers; }

std::string shown_chat_title(const screens::Chat& chat) {
  if (chat.group) return chat.title;
  return api::dm_peer_display_name(chat.chat_id, chat.title);
}

Element chat_view_screen(const ShellHandlers& h, const ChatScreen& shown) {
  chat_view::ChatViewProps props = chat_props(shown);
  props.callbacks = chat_view_callbacks(h, shown);
  // The group's info screen is keyed apart from the channel's own view.
  if (const auto* info = std::get_if<screens::GroupInfo>(&shown)) {
    return veltra::component(chat_view::ChatView, std::move(props), "group-info-" + info->group_id);
  }
  // The notes' System view is a view of its own: its list is the shell's.
  const bool system_view = props.chat_id == "self" && ui_flags::SELF_NOTES_SYSTEM_VIEW.read();
  if (system_view) props.preloaded_messages = chat_view::ChatMessageList{home_feed::self_notes_system_view()};
  std::string key = system_view ? props.chat_id + "#system" : props.chat_id;
  // Opened on another message: a view of its own, whose target effects run.
  if (props.focus_message_id) key += "@" + std::to_string(*props.focus_message_id);
  return veltra::component(chat_view::ChatView, std::move(props), std::move(key));
}

}  // namespace tavik::app
