#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"

#include "src/ui/components/overlay.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

constexpr components::OverlayLook kBackdrop{
    .z_index = 2147483647, .backdrop = "rgba(0,0,0,0.5)", .padding = "20px", .extra = " isolation: isolate;"};
constexpr const char* kCard =
    "border-radius: 14px; max-width: 360px; width: 100%; padding: 20px; border: 0.5px solid "
    "var(--tc-separator); background: var(--tc-bg-primary);";
constexpr const char* kTitle = "font-size: 17px; font-weight: 700; margin-bottom: 8px;";
constexpr const char* kButtons = "display: flex; justify-content: flex-end; gap: 8px;";
constexpr const char* kClose =
    "border: none; border-radius: 8px; padding: 8px 14px; background: var(--tc-input-bg); color: "
    "var(--tc-text-primary); cursor: pointer;";

}  // namespace

veltra::Element ChannelAccessEditor(const ChannelAccessEditorProps& props) {
  using namespace veltra::html;
  auto close = [on_close = props.on_close] { on_close(); };
  return components::overlay(
      {.name = "channel-access-editor",
       .look = kBackdrop,
       .on_close = close,
       .card_style = kCard,
       .backdrop_id = "channel-access-editor"},
      {div({style(kTitle)}, "# " + props.channel_name),
       div({style(kButtons)},
           button({class_("channel-access-close"), style(kClose), on_click(close)}, "Close"))});
}

}  // namespace tavik::chat_list
