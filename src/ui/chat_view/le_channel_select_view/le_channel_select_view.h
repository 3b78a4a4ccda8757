#pragma once
// LeChannelSelectView: the channels of one group of the inspected account,
// read-only, fetched on each opening (and again for another target or
// group; a new title only re-renders). A group of exactly one channel opens
// it at once and stays on "Loading…" until the shell moves on. No channel, or
// any failure, shows "No channels found for this group.". An answer meant
// for an earlier inspection, or for a view that was left, does nothing.
// Main thread only.

#include <string>
#include <string_view>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::le_channel_select_view {

inline constexpr const char* kNoChannelsText = "No channels found for this group.";

struct LeChannelSelectViewProps {
  std::string target;
  std::string group_id;
  std::string title;
  veltra::Callback<> on_back;
  veltra::Callback<std::string, std::string> on_open_channel;  // (channel id, channel name)
  bool operator==(const LeChannelSelectViewProps&) const = default;
};

// A row's label: the channel's display name, each space a hyphen.
std::string le_channel_label(std::string_view name);

veltra::Element LeChannelSelectView(const LeChannelSelectViewProps& props);

}  // namespace tavik::chat_view::le_channel_select_view
