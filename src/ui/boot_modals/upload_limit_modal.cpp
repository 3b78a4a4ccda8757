/*
 * Builds the upload limit notice while its flag is set, combining the support address from the app
 * configuration with the user's account id. Clearing the flag closes it.
 */
#include "src/ui/boot_modals/upload_limit_modal.h"

#include <string>
#include <vector>

#include "config/app_config.h"
#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/boot_modals/notice_account_id.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

veltra::Element UploadLimitModal() {
  using namespace veltra::html;
  if (!ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.read()) return veltra::empty();
  // Fetched once per render, so the id shown and the id copied are the same.
  const std::string id = notice_account_id();
  auto close = [] { ui_flags::UPLOAD_LIMIT_NOTICE_OPEN.set(false); };
  std::vector<veltra::Element> content;
  content.push_back(div({style("font-size: 20px; font-weight: 700;")}, "1TB limit reached"));
  content.push_back(div({style("font-size: 14px; line-height: 1.5;")},
                        "You’ve hit your 1TB temporary upload limit. To increase the limit, please email ",
                        b({}, config::app_config().support.email), " with your account ID ",
                        account_id_text(id), "."));
  // The copy handler owns its copy of the id, as it runs after this function has returned. It
  // doesn't call close, so the notice stays open for "Got it".
  content.push_back(div({style("display: flex; justify-content: center; gap: 8px;")},
                        grey_button(
                            "Copy ID", [id] { copy_account_id(id); }, "10px 22px"),
                        grey_button("Got it", close, "10px 22px")));
  return dark_modal("upload-limit", close, "22px 24px", true, std::move(content));
}

}  // namespace tavik::boot_modals
