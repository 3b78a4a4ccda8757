/*
 * Gathers the signals the parts of the channel view share, together with the plain records some of
 * them hold. The struct is passed by value and copied into event handlers; the copies refer to the
 * same signals, so a handler's change reaches the view. For the rail menu, an empty optional means
 * closed and a value names the group it is open for.
 */
#pragma once
// The channel view's own state: lives as long as the view. Main thread only.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_list/channel_select_view/channel_layout.h"
#include "veltra/vdom/signal.h"

namespace tavik::channel_select_view {

struct RenameState {
  std::string kind;  // "chan" or "cat"
  std::string key;
  std::string text;
  bool operator==(const RenameState&) const = default;
};

struct DeleteChannelTarget {
  std::string key;
  std::string name;
  std::string display_name;
  bool operator==(const DeleteChannelTarget&) const = default;
};

struct AccessTarget {
  std::string channel_id;
  std::string channel_name;
  bool operator==(const AccessTarget&) const = default;
};

struct RailRow {
  std::string group_id;
  std::string group_name;
  bool operator==(const RailRow&) const = default;
};

struct ViewState {
  veltra::Signal<bool> search_open;
  veltra::Signal<std::string> search_query;
  veltra::Signal<bool> edit_mode;
  veltra::Signal<std::optional<RenameState>> rename;
  veltra::Signal<std::optional<DeleteChannelTarget>> delete_channel;
  veltra::Signal<std::string> delete_channel_text;
  veltra::Signal<std::optional<std::string>> delete_category;
  veltra::Signal<std::string> delete_category_text;
  veltra::Signal<std::optional<AccessTarget>> access;
  // The rail's own order, which may differ from the order in USER_GROUPS.
  veltra::Signal<std::vector<RailRow>> rail_rows;
  // Id of the group whose menu is open.
  veltra::Signal<std::optional<std::string>> rail_menu;
  veltra::Signal<std::set<std::string>> folded;
  veltra::Signal<ChannelLayout> layout;
  bool operator==(const ViewState&) const = default;
};

}  // namespace tavik::channel_select_view
