/*
 * Performs what a tap in the message menu asks for. message_menu_context captures the target, a
 * copy of the message and the author's name at render time, and the handlers work from that
 * capture, not from the current list. A handler first checks the gesture flag, then closes the
 * menu and acts through the view's callbacks, a signal or a session task. Save and pin change
 * local state before their request starts, so the user sees the result at once.
 */
#include "src/ui/chat_view/message_menu/message_menu_actions.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/clock.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/menu_gesture/menu_gesture.h"
#include "src/ui/chat_view/message_menu/forward_action.h"
#include "src/ui/chat_view/message_menu/menu_tasks.h"
#include "src/ui/chat_view/message_menu/reaction_toggle.h"
#include "src/ui/chat_view/message_menu/report_actions.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/pin_sync/pin_sync.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/toast/le_refusal.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/user_content/pinned_by_channel.h"
#include "src/ui/state/user_content/saved_messages.h"
#include "veltra/clipboard.h"
#include "veltra/spawn.h"

namespace tavik::chat_view {

namespace {

constexpr std::string_view kMember = "Member";

// Meaningful only for a target of 0 or more: -1 would turn into 4294967295.
std::uint32_t local_key(const MessageMenuContext& c) { return static_cast<std::uint32_t>(c.target); }

// The outgoing flag is enough. Otherwise the trimmed sender id must equal the signed-in account;
// an empty sender or a signed-out user never matches.
bool is_own(const wire::ChatMessage& m) {
  if (m.is_outgoing()) return true;
  const auto own = identity::signed_in_account_id();
  const std::string_view sender = models::trim_white_space(m.sender_id());
  return own && !sender.empty() && sender == *own;
}

void reply_in_home(const MessageMenuContext& c) {
  // The caller must have checked that the message is present, as on_menu_reply does.
  const wire::ChatMessage& m = *c.message;
  // The default covers a line without a source chat: it is answered in "self" and quotes no
  // message id.
  HomeReply reply{.chat_id = "self", .title = "Self", .message_id = std::nullopt};
  if (!m.source_chat_id().empty()) {
    reply.chat_id = m.source_chat_id();
    const auto entry = chat_list::find_chat_list_entry(reply.chat_id);
    reply.title = entry && !entry->title.empty() ? entry->title : c.title;
    // A line carries its message's server id, or its source's (the id the
    // line's jump brings into view).
    if (m.server_message_id() > 0) {
      reply.message_id = static_cast<std::uint64_t>(m.server_message_id());
    } else if (m.source_message_id() > 0) {
      // With server id 0 and source id 42 the reply names message 42; with both 0 it names just
      // the chat.
      reply.message_id = static_cast<std::uint64_t>(m.source_message_id());
    }
  }
  c.view.on_home_reply(std::move(reply));
}

// Returns 0 both for an absent message and for one without a server id. A result other than 0
// therefore proves that c.message is set, which the save and copy-link handlers rely on when they
// dereference it.
std::int64_t server_id(const MessageMenuContext& c) {
  return c.message && c.message->server_message_id() > 0 ? c.message->server_message_id() : 0;
}

// What the member resolves from: the sender's account id when the message
// carries one, else the author as the menu names them.
std::string member_reference(const MessageMenuContext& c) {
  // A sender id made only of white space counts as missing, and the author's name is used.
  const std::string_view sender =
      c.message ? models::trim_white_space(c.message->sender_id()) : std::string_view();
  return std::string(sender.empty() ? std::string_view(c.author) : sender);
}

void on_menu_delete_confirmed(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.delete_message, "Delete this message?", "Delete",
                      [s = c.state, open = c.view.conversation, chat_id = c.chat_id, key = local_key(c)] {
                        // The gate may run this after the view has gone, so the list is tested
                        // here and not when the tap happens. The capture holds the few values
                        // needed instead of the whole context.
                        if (open.messages.alive()) delete_message_locally(s, open, chat_id, key);
                      });
}

}  // namespace

// The first rule that fits wins, and an own message is settled before the kind of chat matters.
// Blank names are passed over, but a name that is used is returned untrimmed.
std::string menu_author_label(std::string_view chat_id, std::string_view title, bool is_group,
                              const wire::ChatMessage* m) {
  if (!m) return std::string(kMember);
  if (m->is_outgoing()) return profile::display_name_or_you();
  if (is_group) {
    if (!models::trim_white_space(m->sender_name()).empty()) return m->sender_name();
    const std::string_view sender = models::trim_white_space(m->sender_id());
    if (!sender.empty()) {
      std::string name = member_names::account_display_name(sender);
      // A display name that parses as an account id is no real name, so the label falls through to
      // "Member" instead of showing the id.
      if (!models::trim_white_space(name).empty() && !api::parse_account_id(models::trim_white_space(name)))
        return name;
    }
    return std::string(kMember);
  }
  if (chat_id == "home") {
    if (auto writer = message_row::home_line_writer(*m)) return *writer;
    if (!models::trim_white_space(m->sender_name()).empty()) return m->sender_name();
    return "Home";
  }
  return std::string(title);
}

MessageMenuContext message_menu_context(const MessageMenuProps& p, const MessageMenuState& s) {
  // The copies let handlers outlast the render. The target is read once here, and everything after
  // it uses that one value.
  MessageMenuContext c{.chat_id = p.chat_id,
                       .title = p.title,
                       .group_key = p.group_id.empty() ? p.chat_id : p.group_id,
                       .is_group = p.is_group,
                       .view = p,
                       .state = s,
                       .target = s.menu_target.read(),
                       .message = std::nullopt,
                       .author = {}};
  const auto& items = p.conversation.messages.read().items.list();
  // The sign test comes before the cast, so a closed menu cannot match a message whose id happens
  // to be 4294967295.
  const auto found = std::ranges::find_if(
      items, [&](const wire::ChatMessage& m) { return c.target >= 0 && m.id() == local_key(c); });
  if (found != items.end()) c.message = *found;
  c.author = menu_author_label(p.chat_id, p.title, p.is_group, c.message ? &*c.message : nullptr);
  return c;
}

void arm_message_menu() { set_menu_gesture(); }

// message_menu draws nothing for a target below 0.
void close_message_menu(const MessageMenuState& s) { s.menu_target.set(-1); }

void on_menu_backdrop(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
}

void on_menu_reaction(const MessageMenuContext& c, std::string_view emoji) {
  if (!menu_gesture_armed()) return;
  toggle_reaction(c.view.conversation, local_key(c), emoji);
  close_message_menu(c.state);
}

void on_menu_more_emoji(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  // The key comes from the context, so closing the menu afterwards does not affect the picker's
  // target.
  c.view.more_emoji(local_key(c));
  close_message_menu(c.state);
}

void on_menu_reply(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  // Closes before the message check, so a tap on a vanished message still dismisses the menu.
  close_message_menu(c.state);
  if (!c.message) return;
  if (c.chat_id == "home") {
    reply_in_home(c);
    return;
  }
  c.view.reply(c.author, *c.message);
}

void on_menu_see_who_emoted(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  // The tab is reset so that one chosen for an earlier message does not carry over to this one.
  c.state.reactions_tab.set(0);
  c.state.reactions_target.set(ReactionsTarget{.message_id = local_key(c), .sender_name = c.author});
  close_message_menu(c.state);
}

void on_menu_mention(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
  // Own messages are ruled out here as well, whatever the menu showed.
  if (!c.message || is_own(*c.message)) return;
  c.view.mention(std::string(models::trim_white_space(c.message->sender_id())), c.author);
}

void on_menu_gift(const MessageMenuContext& c, bool greyed) {
  // A greyed tap and the refusal in Law Enforcement mode both return before the close, so the menu
  // stays open.
  if (!menu_gesture_armed() || greyed) return;
  if (toast::refuse_in_le_mode()) return;
  close_message_menu(c.state);
  c.view.open_gift();
}

void on_menu_delete(const MessageMenuContext& c, const DeleteEntry& entry) {
  if (!menu_gesture_armed()) return;
  if (entry.enabled) {
    on_menu_delete_confirmed(c);
    return;
  }
  // A disabled entry explains itself with its reason and only then closes the menu.
  toast::show_toast(entry.reason);
  close_message_menu(c.state);
}

void on_menu_forward(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
  if (!c.message) return;
  // The copy names the message where a recipient can find it: its own chat
  // (a Home line's, the notes channel for a note) and its server id.
  const std::int64_t server = server_id(c);
  const std::optional<std::string> held = message_chat(c.view.conversation.chat_key.peek(), *c.message);
  const std::optional<std::string> chat = held ? conversation::store_chat(*held) : std::nullopt;
  // Chat and id are filled together or not at all. With server id 0 the origin is empty and the id
  // 0, while the text is still forwarded.
  const bool named = chat && server > 0;
  open_forward_sheet(c.state, {.text = c.message->text(),
                               .origin = named ? *chat : std::string(),
                               .message_id = named ? server : 0,
                               .opened_ms = models::now_unix_ms()});
}

void on_menu_copy_text(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  veltra::copy_text(c.message ? c.message->text() : std::string());
  toast::show_toast("Copied to clipboard");
  close_message_menu(c.state);
}

void on_menu_save(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
  const std::int64_t id = server_id(c);
  // Home and self notes get their own wording, since "still sending" would promise a save that is
  // not needed there.
  if (id == 0) {
    toast::show_toast(c.chat_id == "home" || c.chat_id == "self"
                          ? "Home notes are already saved in your Self chat — no need to bookmark."
                          : "This message can't be saved yet — still sending.");
    return;
  }
  std::optional<std::string> key = message_chat(c.view.conversation.chat_key.peek(), *c.message);
  if (!key) {
    toast::show_toast("This message can't be saved yet — still sending.");
    return;
  }
  // Acts as a toggle: the local set changes first and the task follows. Only saving needs the chat
  // key; unsaving goes by the id alone.
  if (user_content::SAVED_MESSAGE_IDS.peek().contains(id)) {
    user_content::SAVED_MESSAGE_IDS.with_mut([&](auto& ids) { ids.erase(id); });
    identity::spawn_for_session([id] { return unsave_message_task(id); });
  } else {
    user_content::SAVED_MESSAGE_IDS.with_mut([&](auto& ids) { ids.insert(id); });
    identity::spawn_for_session([id, key = *std::move(key)] { return save_message_task(key, id); });
  }
}

void on_menu_pin(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
  const std::int64_t id = server_id(c);
  // The refusals run from the broadest to the narrowest, so an unsent message in a 1-on-1 chat is
  // told about the chat, not about sending.
  if (!c.is_group) {
    toast::show_toast("1-on-1 chats don't have pinned messages.");
    return;
  }
  if (id == 0) {
    toast::show_toast("This message can't be pinned yet — still sending.");
    return;
  }
  // Asked again on the tap, because the power may have changed since the menu was drawn.
  if (!groups_api::self_has_power(c.group_key, kPinMessagesPower)) {
    toast::show_toast("You don't have pin power in this group.");
    return;
  }
  std::string key = c.view.conversation.chat_key.peek();
  // The new state is fixed before the override is set, and the task gets that same value. Reading
  // it again afterwards could see the override and reverse the request.
  const bool pin = !user_content::is_message_pinned(key, id);
  user_content::set_pin_override(key, id, pin);
  identity::spawn_for_session(
      [key = std::move(key), id, pin] { return pin_sync::run_pin_task(key, id, pin); });
}

void on_menu_report(const MessageMenuContext& c) { on_report_message_tap(c); }

void on_menu_mute_member(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  // The view receives the shown name and the member reference separately, since the name alone may
  // be just "Member".
  c.view.mute_member(c.author, member_reference(c));
  close_message_menu(c.state);
}

void on_menu_kick_member(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  c.view.kick_member(c.author, member_reference(c));
  close_message_menu(c.state);
}

void on_menu_copy_link(const MessageMenuContext& c) {
  if (!menu_gesture_armed()) return;
  close_message_menu(c.state);
  const std::int64_t id = server_id(c);
  const std::optional<std::string> chat =
      id == 0 ? std::nullopt : message_chat(c.view.conversation.chat_key.peek(), *c.message);
  if (!chat) {
    toast::show_toast("Can’t copy a link yet — try again in a moment.");
    return;
  }
  veltra::copy_text(message_link(config::app_config().web_front.host, *chat, id));
  toast::show_toast("Message link copied");
}

std::string message_link(std::string_view host, std::string_view chat_key, std::int64_t server_id) {
  // Chat key "g1" with id 42 yields the path /m/g1/42 on the given host.
  return fmt::format("https://{}/m/{}/{}", host, chat_key, server_id);
}

}  // namespace tavik::chat_view
