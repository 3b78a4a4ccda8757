/*
 * Gathers what logging out would destroy, words it, and renders it as warning lines. Data goes
 * from the outbox and the archive store into LogOutLosses, then through log_out_loss_lines, which
 * reads no signals itself, into one div per line. The component adds the subscriptions that keep
 * the lines current and starts an upload pass that may shorten them.
 */
#include "src/ui/settings/screen/log_out_losses.h"

#include <fmt/format.h>

#include "src/models/utf8.h"
#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_records.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_key_watch.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/state/identity/session_tasks.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings {

namespace {

constexpr std::size_t kPreviewChars = 40;

}  // namespace

// Because the outbox is read with a subscription, a caller that renders is redrawn when a message
// is sent or queued.
LogOutLosses read_log_out_losses() {
  return LogOutLosses{.unsent = api::OUTBOX.read().entries,
                      .device_only_archives = archives::device_only_archive_count()};
}

std::vector<std::string> log_out_loss_lines(const LogOutLosses& losses) {
  std::vector<std::string> lines;
  if (const std::size_t n = losses.unsent.size(); n > 0) {
    // Only the first entry is quoted, the oldest one. A message without a preview gives empty
    // quotes, and its line is still shown.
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
  // 0 matches neither branch and adds no line.
  if (const std::size_t n = losses.device_only_archives; n == 1) {
    lines.emplace_back("1 imported chat is only on this device and will be removed.");
  } else if (n > 1) {
    lines.push_back(fmt::format("{} imported chats are only on this device and will be removed.", n));
  }
  return lines;
}

veltra::Element LogOutLossLines() {
  using namespace veltra::html;
  // One key per archive source, so a write to the list of any source redraws the lines.
  std::vector<std::string> keys;
  for (archives::ArchiveSource source : archives::kArchiveSources)
    keys.push_back(archives::archive_list_key(source));
  // The value is dropped: the read is there for its subscription. The archive count doesn't
  // subscribe by itself, so without this its line would stay unchanged while uploads land.
  archive_views::use_key_writes(std::move(keys)).read();
  // Reads no signal: one pass per opening of the confirmation.
  veltra::use_effect([] { identity::spawn_for_session(archive_cloud::upload_unsynced_archives()); });
  std::vector<veltra::Element> lines;
  for (std::string& line : log_out_loss_lines(read_log_out_losses())) {
    lines.push_back(div({attr("data-app-test", "settings-log-out-loss"),
                         style("font-size: 13px; color: #FF6B6B; margin: -8px 0 20px; line-height: 1.4; "
                               "overflow-wrap: anywhere;")},
                        std::move(line)));
  }
  // With nothing to lose the fragment is empty and the confirmation shows only its question.
  return veltra::fragment(std::move(lines));
}

}  // namespace tavik::settings
