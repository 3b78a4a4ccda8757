#include "src/ui/chat_view/le_inspect_view/le_inspect_chat_view.h"

#include "src/ui/components/app_top_bar.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::le_inspect_view {

namespace {
constexpr const char* kScreen =
    "display: flex; flex-direction: column; height: 100%; min-height: 0; background: var(--tc-bg-secondary);";
}  // namespace

veltra::Element LeInspectChatView(const LeInspectChatViewProps& p) {
  using namespace veltra::html;
  components::AppTopBarProps bar;
  bar.title = p.title;
  bar.show_back = true;
  bar.on_back = p.on_back;
  return div({id("screen-le-inspect-chat"), attr("data-chat-id", p.chat_id),
              p.group_id ? attr("data-group-id", *p.group_id) : Attr::nothing(), style(kScreen)},
             veltra::component(components::AppTopBar, std::move(bar)));
}

}  // namespace tavik::chat_view::le_inspect_view
