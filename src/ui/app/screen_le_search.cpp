#include "src/ui/app/render_screen.h"

#include <string>
#include <utility>

#include "src/ui/le_search/le_search_screen.h"

namespace tavik::app {

using veltra::Element;

Element render_screen(const screens::LeSearch&, const ScreenContext& c) {
  const ShellHandlers& h = c.handlers;
  le_search::LeSearchScreenProps props;
  props.on_back = [h] { h.account_back(); };
  props.on_inspect_account = [h](store::LeInspectionState target) {
    h.inspect_account(target.target_tavikaccountid(), target.target_username(), target.case_ref());
  };
  props.on_inspect_group = [h](std::string owner, std::string group_id, std::string name) {
    h.open_le_channel_select(std::move(owner), std::move(group_id), std::move(name));
  };
  return veltra::component(le_search::LeSearchScreen, std::move(props));
}

}  // namespace tavik::app
