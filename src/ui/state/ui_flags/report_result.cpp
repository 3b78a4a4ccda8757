/*
 * Puts title and body into REPORT_RESULT as one record, replacing the result it held.
 */
#include "src/ui/state/ui_flags/report_result.h"

#include <utility>

#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::ui_flags {

void show_report_result(std::string title, std::string body) {
  REPORT_RESULT.set(ReportResult{std::move(title), std::move(body)});
}

}  // namespace tavik::ui_flags
