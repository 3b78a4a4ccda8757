#pragma once
// Tests only: the info panel's real state and panel over a probe that makes
// the handles the chat view would pass in and keeps them from its last
// render for the test to read and write. The "Group Info" slot renders a
// marker, and the callbacks are the test's. Fixtures reset `probed_panel`
// as their test ends, so no test reads the handles another left.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_view/info_panel/info_panel.h"
#include "src/ui/chat_view/info_panel/info_panel_state.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::info_panel::testing {

inline std::optional<InfoPanelProps> probed_panel;

struct InfoPanelProbeProps {
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  bool group_info_mode = false;
  veltra::Callback<> on_back;
  veltra::Callback<std::string, std::string, std::string> on_member_name_tap;
  veltra::Callback<std::string, std::string, std::string> on_member_avatar_tap;
  veltra::Callback<std::string> on_invite;
  veltra::Callback<std::string, std::string> on_mention;
  veltra::Callback<std::string, std::uint64_t> on_open_hit;
  bool operator==(const InfoPanelProbeProps&) const = default;
};

inline veltra::Element InfoPanelProbe(const InfoPanelProbeProps& in) {
  // Only the list and the key of the conversation are read by the panel.
  conversation::Conversation conversation;
  conversation.messages = veltra::use_signal(ChatMessageList{});
  conversation.chat_key = veltra::use_signal(in.chat_id);
  InfoPanelProps p{
      .chat_id = in.chat_id,
      .title = in.title,
      .group_id = in.group_id,
      .is_group = in.is_group,
      .group_info_mode = in.group_info_mode,
      .state = use_info_panel_state(),
      .open = veltra::use_signal(in.group_info_mode),
      .conversation = conversation,
      .sender_card = veltra::use_signal(message_row::SenderCard{}),
      .role_picker_target = veltra::use_signal(std::optional<member_role_picker::PickerTarget>()),
      .on_back = in.on_back,
      .on_member_name_tap = in.on_member_name_tap,
      .on_member_avatar_tap = in.on_member_avatar_tap,
      .on_invite = in.on_invite,
      .on_mention = in.on_mention,
      .on_open_hit = in.on_open_hit,
      .group_info =
          [] { return veltra::html::div({veltra::html::attr("data-app-test", "info-group-info")}); },
  };
  probed_panel = p;
  return info_panel(p);
}

}  // namespace tavik::chat_view::info_panel::testing
