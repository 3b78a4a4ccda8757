#pragma once
// The look of the dialogs over a group's screen (the channel access editor,
// the delete confirmations): above everything, in a stacking context of its
// own.

#include <string_view>

#include "src/ui/components/overlay.h"

namespace tavik::chat_list {

inline constexpr components::OverlayLook kChannelDialogBackdrop{
    .z_index = 2147483647, .backdrop = "rgba(0,0,0,0.5)", .padding = "20px", .extra = " isolation: isolate;"};
inline constexpr std::string_view kChannelDialogCard =
    "border-radius: 14px; max-width: 360px; width: 100%; padding: 20px; border: 0.5px solid "
    "var(--tc-separator); background: var(--tc-bg-primary);";
inline constexpr std::string_view kChannelDialogTitle =
    "font-size: 17px; font-weight: 700; margin-bottom: 8px;";

}  // namespace tavik::chat_list
