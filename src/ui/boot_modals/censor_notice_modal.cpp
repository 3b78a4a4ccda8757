/*
 * Renders a sheet from CENSOR_NOTICE, and an empty element while there is none. Reading the signal
 * ties the component to it, so clearing or changing the notice renders it again. The appeal runs
 * as a session task, and its result comes back through the notice's own appeal status.
 */
#include "src/ui/boot_modals/censor_notice_modal.h"

#include <fmt/format.h>

#include <vector>

#include "src/ui/boot_modals/appeal_section.h"
#include "src/ui/boot_modals/appeal_tasks.h"
#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

veltra::Element CensorNoticeModal() {
  using namespace veltra::html;
  const auto& notice = ui_flags::CENSOR_NOTICE.read();
  if (!notice) return veltra::empty();
  auto close = [] { ui_flags::CENSOR_NOTICE.set(std::nullopt); };
  std::vector<veltra::Element> content;
  content.push_back(sheet_title("Message censored"));
  content.push_back(div({style("font-size: 13px; line-height: 1.5; margin-bottom: 6px;")},
                        "This message has violated policy and has been censored."));
  content.push_back(
      div({style("font-size: 11px; letter-spacing: 0.2px; opacity: 0.75; margin-bottom: 14px;")},
          fmt::format("Message #{}", notice->message_id)));
  // The ids are captured by value because `notice` is only good for this render, and the user may
  // dismiss the sheet while the appeal is still running.
  content.push_back(appeal_section(notice->appeal, {}, [chat_id = notice->chat_id, id = notice->message_id] {
    identity::spawn_for_session(
        [chat_id, id]() -> veltra::Task<void> { co_await appeal_censor_notice(chat_id, id); });
  }));
  content.push_back(got_it_button(close));
  return sheet_modal("censor-notice", kNoticeZ, close, std::move(content));
}

}  // namespace tavik::boot_modals
