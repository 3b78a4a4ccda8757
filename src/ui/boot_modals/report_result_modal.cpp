/*
 * Turns REPORT_RESULT into a sheet with a title, a body and one button, or into an empty element
 * when there is no result.
 */
#include "src/ui/boot_modals/report_result_modal.h"

#include <vector>

#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

veltra::Element ReportResultModal() {
  using namespace veltra::html;
  const auto& result = ui_flags::REPORT_RESULT.read();
  if (!result) return veltra::empty();
  // Captures nothing, as the signal is global; once it holds nullopt, the next render takes the
  // empty branch above.
  auto close = [] { ui_flags::REPORT_RESULT.set(std::nullopt); };
  std::vector<veltra::Element> content;
  content.push_back(sheet_title(result->title));
  content.push_back(
      div({style("font-size: 13px; line-height: 1.5; color: var(--tc-text-secondary); margin-bottom: 14px;")},
          result->body));
  content.push_back(got_it_button(close));
  return sheet_modal("report-result", kTopNoticeZ, close, std::move(content));
}

}  // namespace tavik::boot_modals
