/*
 * Builds a placeholder screen from its props alone: a full-height column of top bar, centred body
 * and an optional row of buttons. It keeps no state, and a click does nothing but run a callback
 * that came in with the props.
 */
#include "src/ui/app/stand_in_screens.h"

#include "src/ui/components/app_top_bar.h"
#include "veltra/vdom/html.h"

namespace tavik::app {

namespace {

// The zero min-height lets the column shrink below its content's height when it is itself a flex
// item.
constexpr const char* kScreen =
    "display: flex; flex-direction: column; height: 100%; min-height: 0; background: var(--tc-bg-secondary);";
constexpr const char* kBody =
    "flex: 1; display: flex; align-items: center; justify-content: center; color: var(--tc-text-secondary); "
    "font-size: 14px;";
constexpr const char* kActions = "display: flex; flex-wrap: wrap; gap: 6px; padding: 8px 16px 16px 16px;";
constexpr const char* kAction =
    "padding: 6px 10px; border-radius: 8px; border: 0.5px solid var(--tc-separator); background: "
    "var(--tc-bg-primary); color: var(--tc-text-primary); font-size: 12px; cursor: pointer;";

veltra::Element top_bar(std::string title, bool show_back, veltra::Callback<> on_back) {
  components::AppTopBarProps bar;
  bar.title = std::move(title);
  bar.show_back = show_back;
  bar.on_back = std::move(on_back);
  return veltra::component(components::AppTopBar, std::move(bar));
}

// With no actions there is no row at all, so its padding takes no space under the body.
veltra::Element actions_row(const std::vector<StandInAction>& actions) {
  using namespace veltra::html;
  if (actions.empty()) return veltra::empty();
  std::vector<veltra::Element> buttons;
  buttons.reserve(actions.size());
  for (const StandInAction& action : actions) {
    // The id is both the list key and the DOM id, so it must be unique among the actions. The
    // handler captures its own copy of run, because action refers into props that may be gone by
    // the time of the click.
    buttons.push_back(button({key(action.id), id(action.id), attr("title", action.label), style(kAction),
                              on_click([run = action.run] { run(); })},
                             action.label));
  }
  return div({style(kActions)}, std::move(buttons));
}

}  // namespace

veltra::Element StandInScreen(const StandInScreenProps& p) {
  using namespace veltra::html;
  return div({id(p.screen_id), p.root_class.empty() ? Attr::nothing() : class_(p.root_class), style(kScreen)},
             top_bar(p.title, p.show_back, p.on_back),
             div({style(kBody)}, p.detail.empty() ? p.title : p.detail), actions_row(p.actions));
}

}  // namespace tavik::app
