/*
 * Shows the text of DM_RESOLVE_NOTICE in a dark frame, or an empty element while there is none.
 * One close callback serves both the button and the backdrop.
 */
#include "src/ui/boot_modals/dm_resolve_notice_modal.h"

#include <vector>

#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

veltra::Element DmResolveNoticeModal() {
  using namespace veltra::html;
  const auto& notice = ui_flags::DM_RESOLVE_NOTICE.read();
  if (!notice) return veltra::empty();
  auto close = [] { ui_flags::DM_RESOLVE_NOTICE.set(std::nullopt); };
  std::vector<veltra::Element> content;
  content.push_back(
      div({style("font-size: 16px; font-weight: 700; margin-bottom: 10px;")}, "Can't open this chat yet"));
  // The text is shown as given; an empty string still counts as a notice and opens the card.
  content.push_back(p({style("font-size: 14px; line-height: 1.5; margin: 0 0 14px 0;")}, *notice));
  content.push_back(div({style("display: flex; justify-content: flex-end;")}, accent_button("OK", close)));
  return dark_modal("dm-resolve", close, "20px 22px", false, std::move(content));
}

}  // namespace tavik::boot_modals
