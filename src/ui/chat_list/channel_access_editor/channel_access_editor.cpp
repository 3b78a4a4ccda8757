#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"

#include "src/ui/chat_list/channel_access_editor/channel_dialog_look.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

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
       .look = kChannelDialogBackdrop,
       .on_close = close,
       .card_style = std::string(kChannelDialogCard),
       .backdrop_id = "channel-access-editor"},
      {div({style(kChannelDialogTitle)}, "# " + props.channel_name),
       div({style(kButtons)},
           button({class_("channel-access-close"), style(kClose), on_click(close)}, "Close"))});
}

}  // namespace tavik::chat_list
