/*
 * Works out how the user came to a contact card and puts such a route into words. The order of the
 * checks matters: system accounts and the own account are settled first, then the screen the card
 * returns to, and only then the source recorded earlier. A group route carries the group's id
 * behind "group:", which is cut off again when the phrase is made.
 */
#include "src/ui/app/contact_route.h"

#include "src/models/ascii_case.h"
#include "src/models/chat_ids.h"
#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/contacts/contact_sources/contact_sources.h"
#include "src/ui/groups_api/group_display.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::app {

namespace {

// Trimming and lowercasing come first, so " System Message " matches as well. The
// "@system_message" form may stand anywhere in the text.
bool is_system_message_account(std::string_view account) {
  const std::string text = models::ascii_lower(models::trim_white_space(account));
  return text == "system message" || text == "system_message" ||
         text.find("@system_message") != std::string::npos;
}

bool denotes_own_account(std::string_view account) {
  if (account == "You" || account.starts_with("Self")) return true;
  if (account.empty()) return false;
  if (auto own = identity::session_or_me_account_id(); own && *own == account) return true;
  if (auto me = local_store::load_cached_me()) {
    // An account without a username is skipped, otherwise a bare "@" would count as the own
    // account.
    const std::string& name = me->username();
    if (!name.empty() && (account == name || account == "@" + name)) return true;
  }
  return false;
}

// Maps the stored method of a direct chat to a route: "phone number" becomes "phone", "group:
// grp-1 " becomes "group:grp-1", and an unknown method falls back to "direct_chat".
std::string route_of_dm_method(std::string_view method) {
  if (method.starts_with("group:")) {
    return "group:" + std::string(models::trim_white_space(method.substr(6)));
  }
  if (method == "phone number") return "phone";
  if (method == "username" || method == "nearby" || method == "profile_link") return std::string(method);
  return "direct_chat";
}

// None means that the screen says nothing about the route, and the caller then tries the recorded
// source.
std::optional<std::string> route_of_return_screen(const AppScreen* screen) {
  if (!screen) return std::nullopt;
  if (const auto* home = std::get_if<screens::Home>(&screen->kind)) {
    switch (home->tab) {
      case HomeTab::Home:
        return "home_feed";
      case HomeTab::Chats:
        return "chats_list";
      case HomeTab::Settings:
        return "friends_list";
      default:
        return std::nullopt;
    }
  }
  if (const auto* select = std::get_if<screens::ChannelSelect>(&screen->kind)) {
    return "group:" + select->group_id;
  }
  // A group channel and the group's info screen name their group.
  if (const auto* channel = std::get_if<screens::GroupChat>(&screen->kind)) {
    return "group:" + channel->group_id;
  }
  if (const auto* info = std::get_if<screens::GroupInfo>(&screen->kind)) {
    return "group:" + info->group_id;
  }
  if (const auto* chat = std::get_if<screens::Chat>(&screen->kind)) {
    // A channel opened from the chat list is a Chat screen too, so its group is looked at before
    // the chat id; otherwise it would lose its group route.
    if (chat->group) return "group:" + chat->group->first;
    if (!models::is_dm_chat_id(chat->chat_id)) return "direct_chat";
    // A direct chat passes on how it was first reached, so a card opened from a chat begun by
    // username gives "username". Without a stored route it is "direct_chat".
    auto route = api::load_dm_route(chat->chat_id);
    return route ? route_of_dm_method(route->method()) : "direct_chat";
  }
  return std::nullopt;
}

}  // namespace

std::optional<ContactRoute> contact_route(const screens::Contact& contact) {
  if (is_system_message_account(contact.account_id)) return std::nullopt;
  if (denotes_own_account(contact.account_id)) return ContactRoute{"own_profile", false};
  // The only branch that asks for recording; it comes before the recorded source, so a current
  // return screen decides first.
  if (auto route = route_of_return_screen(contact.return_screen.get())) {
    return ContactRoute{std::move(*route), true};
  }
  if (auto recorded = contacts::contact_source_for(contact.account_id)) {
    return ContactRoute{std::move(*recorded), false};
  }
  return std::nullopt;
}

std::optional<std::string> contact_route_phrase(std::string_view route) {
  // Group routes hold an id and cannot be in the table below. With a group named Garden the phrase
  // is "Garden group".
  if (route.starts_with("group:")) return groups_api::lookup_group_display(route.substr(6)).name + " group";
  struct Phrase {
    std::string_view route;
    std::string_view phrase;
  };
  static constexpr Phrase kPhrases[] = {
      {"nearby", "Nearby"},
      {"profile_link", "your profile link"},
      {"phone", "phone"},
      {"username", "username"},
      {"friend_request", "an accepted friend request"},
      {"own_profile", "your own profile"},
      {"chats_list", "the Chats list"},
      {"friends_list", "the Friend List"},
      {"home_feed", "the Home feed"},
      {"direct_chat", "a direct chat"},
  };
  for (const Phrase& p : kPhrases) {
    if (p.route == route) return std::string(p.phrase);
  }
  return std::nullopt;
}

}  // namespace tavik::app
