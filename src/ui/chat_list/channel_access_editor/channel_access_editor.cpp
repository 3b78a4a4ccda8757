#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"

#include "veltra/vdom/html.h"

namespace tavik::chat_list {

namespace {

constexpr const char* kBackdrop =
    "position: fixed; inset: 0; background: rgba(0,0,0,0.5); z-index: 2147483647; isolation: isolate; "
    "padding: 20px; display: flex; align-items: center; justify-content: center;";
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
  return div({id("channel-access-editor"), style(kBackdrop), on_click(close)},
             div({style(kCard), on_click([] {}, veltra::html::Propagation::Stop)},
                 div({style(kTitle)}, "# " + props.channel_name),
                 div({style(kButtons)},
                     button({class_("channel-access-close"), style(kClose), on_click(close)}, "Close"))));
}

}  // namespace tavik::chat_list
