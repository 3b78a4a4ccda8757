#pragma once
// The application's one current screen: the kind decides which screen the
// shell shows, the fields are that screen's arguments. `Contact` and `Chat`
// may nest another screen (where their back button returns to).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tavik::app {

// The home tab byte; 255 means none and is read as Chats.
enum class HomeTab : std::uint8_t { Home = 0, Chats = 1, Notifications = 2, Brainrots = 3, Settings = 4 };
inline constexpr std::uint8_t kNoReturnTab = 255;

// An archive source byte: WhatsApp 0, Telegram 1, WeChat 2.
using ArchiveSourceByte = std::uint8_t;

struct AppScreen;

namespace screens {

struct Home {
  HomeTab tab = HomeTab::Home;
  bool operator==(const Home&) const = default;
};
struct Chat {
  // A message to bring into view as the chat opens (a search hit, a saved
  // message); none for an ordinary open.
  std::optional<std::uint64_t> focus_message_id;
  std::string chat_id;
  std::string title;
  std::optional<std::pair<std::string, std::string>> group;  // group id first
  std::uint8_t return_tab = kNoReturnTab;
  // The reply bar opens on the focus message once it is in the list (a
  // reply asked for on a Home line).
  bool reply_to_focus = false;
  // Where Back returns when the chat was opened from another chat's view (a
  // group channel a mention left); none: by `group` and `return_tab`.
  std::shared_ptr<const AppScreen> back_to;
  bool operator==(const Chat&) const = default;
};
struct ChannelSelect {
  std::string group_id;
  std::string second;
  bool flag_a = false;
  bool flag_b = false;
  bool operator==(const ChannelSelect&) const = default;
};
struct GroupChat {
  std::string group_id;
  std::string channel_id;
  bool flag = false;
  bool operator==(const GroupChat&) const = default;
};
struct Contact;  // nests an AppScreen, defined below
struct Account {
  bool operator==(const Account&) const = default;
};
struct SignIn {
  // Stays although a session is stored (the sign-in request's screen): it
  // hands over only once a new sign-in lands.
  bool hold_stored_session = false;
  bool operator==(const SignIn&) const = default;
};
struct LeSignIn {
  bool operator==(const LeSignIn&) const = default;
};
struct LeSearch {
  bool operator==(const LeSearch&) const = default;
};
struct LeChannelSelect {
  std::string a;
  std::string b;
  std::string c;
  // The tab its back control returns to: Chats when opened from the chat
  // list, else (kNoReturnTab) Home.
  std::uint8_t return_tab = kNoReturnTab;
  bool operator==(const LeChannelSelect&) const = default;
};
struct Onboarding {
  bool operator==(const Onboarding&) const = default;
};
struct ArchiveImport {
  ArchiveSourceByte source = 0;
  bool operator==(const ArchiveImport&) const = default;
};
struct ArchiveList {
  ArchiveSourceByte source = 0;
  bool operator==(const ArchiveList&) const = default;
};
struct ArchiveConversation {
  std::string archive_id;
  ArchiveSourceByte source = 0;
  bool operator==(const ArchiveConversation&) const = default;
};
struct LeArchiveList {
  ArchiveSourceByte source = 0;
  bool operator==(const LeArchiveList&) const = default;
};
struct LeArchiveConversation {
  std::string archive_id;
  ArchiveSourceByte source = 0;
  bool operator==(const LeArchiveConversation&) const = default;
};

// A group's own info screen over one of its channels; back returns to that
// channel.
struct GroupInfo {
  std::string group_id;
  std::string group_name;
  Chat channel;
  bool operator==(const GroupInfo&) const = default;
};

struct Contact {
  std::string account_id;
  std::string display_name;
  std::optional<std::string> text_a;
  std::optional<std::string> text_b;
  std::optional<std::string> text_c;
  // Owned; a copy of a Contact is a deep copy.
  std::shared_ptr<const AppScreen> return_screen;
  std::uint64_t number = 300;
  std::uint8_t byte = 0;
  // The group whose chat or info screen opened the card; empty otherwise.
  std::string group_id;

  bool operator==(const Contact& other) const;
};

}  // namespace screens

// In kind order: Home 0 ... LeArchiveConversation 15, GroupInfo 16.
using AppScreenKind =
    std::variant<screens::Home, screens::Chat, screens::ChannelSelect, screens::GroupChat, screens::Contact,
                 screens::Account, screens::SignIn, screens::LeSignIn, screens::LeSearch,
                 screens::LeChannelSelect, screens::Onboarding, screens::ArchiveImport, screens::ArchiveList,
                 screens::ArchiveConversation, screens::LeArchiveList, screens::LeArchiveConversation,
                 screens::GroupInfo>;

struct AppScreen {
  AppScreenKind kind = screens::Home{};

  std::size_t kind_index() const { return kind.index(); }
  bool operator==(const AppScreen&) const = default;
};

// A copy that shares nothing with `screen`, its nested return screens included.
AppScreen clone_screen_state(const AppScreen& screen);

}  // namespace tavik::app
