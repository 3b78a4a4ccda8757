#pragma once
// The info panel over the chat screen: a header with the search bar, its
// scope chip and the filter menu (or the title "Group Info" on the
// standalone group-info screen), the counted tabs, and the active tab's
// content: the members, the pins, the search's result cards, the shared
// media, links and files. Built only while the panel is open. The "Group
// Info" tab's content is the group screen's own, which the chat view hands
// in; so are what a member's row, "Invite people" and a card's name lead to.
// The area's public header: with its state (info_panel_state.h) and the
// search's model (info_panel_model.h), what the frame and the rest of the
// view use of the panel. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/info_panel/info_panel_model.h"
#include "src/ui/chat_view/info_panel/info_panel_state.h"
#include "src/ui/chat_view/member_role_picker/member_role_picker_modal.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::info_panel {

// Content another part of the screen renders into the panel, while the
// panel renders. Like a callback, two slots always compare equal and the
// panel always renders the latest closure; an empty slot renders nothing.
class ContentSlot {
 public:
  ContentSlot() = default;
  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, ContentSlot> && std::is_invocable_r_v<veltra::Element, F&>)
      ContentSlot(F fn)  // NOLINT(google-explicit-constructor): a closure is a slot
      : render_(std::make_shared<std::function<veltra::Element()>>(std::move(fn))) {}

  veltra::Element operator()() const { return render_ && *render_ ? (*render_)() : veltra::empty(); }

  // `latest` is the newer slot: its closure becomes this one's.
  bool operator==(const ContentSlot& latest) const {
    if (!render_) {
      render_ = latest.render_;
    } else if (render_ != latest.render_) {
      *render_ = latest.render_ ? *latest.render_ : std::function<veltra::Element()>();
    }
    return true;
  }

 private:
  mutable std::shared_ptr<std::function<veltra::Element()>> render_;
};

struct InfoPanelProps {
  // The open chat.
  std::string chat_id;
  std::string title;
  std::string group_id;
  bool is_group = false;
  // The standalone group-info screen: no search, no tab bar, and the
  // "Group Info" slot first in the tab list.
  bool group_info_mode = false;
  InfoPanelState state;
  // Whether the panel is open.
  veltra::Signal<bool> open;
  // The open chat's list and key.
  conversation::Conversation conversation;
  // What a result card's avatar opens: the sender's card.
  veltra::Signal<message_row::SenderCard> sender_card;
  // What a member's gear opens: the role picker on that member.
  veltra::Signal<std::optional<member_role_picker::PickerTarget>> role_picker_target;
  // Back in group-info mode: the screen's own back.
  veltra::Callback<> on_back;
  // A member's name and avatar: (account id, display name, group id).
  veltra::Callback<std::string, std::string, std::string> on_member_name_tap;
  veltra::Callback<std::string, std::string, std::string> on_member_avatar_tap;
  // "Invite people": the group to invite to.
  veltra::Callback<std::string> on_invite;
  // A result card's name: mentions (sender account id, the name the card
  // shows) in the composer.
  veltra::Callback<std::string, std::string> on_mention;
  // A result card: the chat opens at the hit (its chat, its server id or
  // else local id), the panel already shut.
  veltra::Callback<std::string, std::uint64_t> on_open_hit;
  // The "Group Info" tab's content.
  ContentSlot group_info;

  bool operator==(const InfoPanelProps&) const = default;
};

// Empty while the panel is shut.
veltra::Element info_panel(const InfoPanelProps& p);

// The header's ways into the panel (`open` raised): the picture (all
// channels, the search cleared), the title (this channel, the search kept),
// and Search (an empty search). The first two open it on its first tab.
void open_info_panel_from_picture(const InfoPanelState& s, const veltra::Signal<bool>& open);
void open_info_panel_from_title(const InfoPanelState& s, const veltra::Signal<bool>& open);
void open_info_panel_for_search(const InfoPanelState& s, const veltra::Signal<bool>& open);

}  // namespace tavik::chat_view::info_panel
