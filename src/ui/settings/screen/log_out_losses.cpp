#include "src/ui/settings/screen/log_out_losses.h"

#include <fmt/format.h>

#include "src/models/utf8.h"
#include "src/ui/body_markers/preview.h"

namespace tavik::settings {

namespace {

constexpr std::size_t kPreviewChars = 40;

}  // namespace

LogOutLosses read_log_out_losses() { return LogOutLosses{.unsent = api::OUTBOX.read().entries}; }

std::vector<std::string> log_out_loss_lines(const LogOutLosses& losses) {
  std::vector<std::string> lines;
  if (const std::size_t n = losses.unsent.size(); n > 0) {
    const std::string preview = models::shortened(
        body_markers::message_preview_line(losses.unsent.front().body(), std::nullopt).value_or(""),
        kPreviewChars);
    if (n == 1) {
      lines.push_back(
          fmt::format("1 message isn\u2019t sent yet and will be lost: \u201c{}\u201d.", preview));
    } else {
      lines.push_back(
          fmt::format("{} messages aren\u2019t sent yet and will be lost: \u201c{}\u201d and {} more.", n,
                      preview, n - 1));
    }
  }
  return lines;
}

}  // namespace tavik::settings
