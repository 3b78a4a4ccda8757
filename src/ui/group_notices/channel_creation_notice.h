#pragma once
// The notice that a newly added channel was never saved on the server; none
// while nothing is to be shown. Not stored. Main thread only.

#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::group_notices {

struct ChannelCreationNotice {
  std::string title;
  std::string body;
  bool operator==(const ChannelCreationNotice&) const = default;
};

inline veltra::GlobalSignal<std::optional<ChannelCreationNotice>> CHANNEL_CREATION_NOTICE{
    []() -> std::optional<ChannelCreationNotice> { return std::nullopt; }};

// The backdrop's click: hides the notice (also when none is shown).
void dismiss_channel_creation_notice();

}  // namespace tavik::group_notices
