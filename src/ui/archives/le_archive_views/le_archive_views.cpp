/*
 * Draws an inspected account's archives from the inspection's shared state and fills that state
 * when an archive is opened. The list only filters what is already there. The chat view runs its
 * load as an effect: the load returns early if the content is kept, else it spawns a fetch, whose
 * answer goes into the shared map rather than to the view. The view then draws from the map, and
 * its two signals matter only while the map has no entry for the id. The inspection's generation,
 * taken before the request, ties each answer to the inspection that asked for it.
 */
#include "src/ui/archives/le_archive_views/le_archive_views.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "src/ui/archives/archive_json.h"
#include "src/ui/archives/archive_views/archive_chat_view.h"
#include "src/ui/archives/archive_views/archive_list_view.h"
#include "src/ui/archives/archive_views/archive_messages.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/le_api/le_view_requests.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::le_archive_views {

namespace {

using namespace veltra::html;
using le_inspect_data::LE_INSPECT_ARCHIVE_CONTENT;

// The `min-height: 0` here and on the scrolling child lets them shrink below their content's
// height; without it a flex item grows with its rows and the inner area would not scroll.
constexpr const char* kScreen =
    "display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
    "var(--tc-bg-secondary);";
constexpr const char* kChatScreen =
    "display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
    "var(--tc-bg-chat);";
constexpr const char* kScroll =
    "flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch;";
constexpr const char* kStatus = "padding: 40px 24px; text-align: center; color: var(--tc-text-secondary);";
constexpr const char* kEmptyLine =
    "font-size: 15px; font-weight: 600; color: var(--tc-text-primary); margin-bottom: 8px;";
constexpr const char* kMessages =
    "flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch; padding: 12px 14px 24px;";

veltra::Element top_bar(std::string title, const veltra::Callback<>& on_back, std::string back_id) {
  components::AppTopBarProps bar;
  bar.title = std::move(title);
  bar.show_back = true;
  bar.on_back = on_back;
  bar.back_id = std::move(back_id);
  return veltra::component(components::AppTopBar, std::move(bar));
}

}  // namespace

// Rows keep the order of the stored list. The stored source is a key word, so it is compared with
// the word of `p.source`, while the texts on screen use the source's name.
veltra::Element LeArchiveListView(const LeArchiveListViewProps& p) {
  const std::string_view word = archives::source_key_word(p.source);
  const std::string_view name = archives::source_name(p.source);
  std::vector<veltra::Element> rows;
  for (const archives::CloudArchiveMeta& meta : le_inspect_data::LE_INSPECT_ARCHIVES.read()) {
    if (meta.source != word) continue;
    // The row takes its time in seconds and the record holds milliseconds; the division drops the
    // rest, so 1709596800999 becomes 1709596800.
    const archive_views::ArchiveRow row{.id = meta.id,
                                        .title = meta.display_name,
                                        .message_count = meta.message_count,
                                        .time = meta.created_at_ms / 1000,
                                        .in_cloud = true};
    rows.push_back(archive_views::archive_row_line(row, p.on_open, veltra::empty()));
  }
  veltra::Element content =
      rows.empty()
          ? div({id("le-archive-list-empty"), style(kStatus)},
                div({style(kEmptyLine)}, fmt::format("No {} archive imported by this account", name)))
          : div({style("border-top: 0.5px solid var(--tc-separator);")}, std::move(rows));
  return div({id("screen-le-archive-list"), style(kScreen)},
             top_bar(fmt::format("{} Archive", name), p.on_back, "le-archive-list-back"),
             div({style(kScroll)}, std::move(content)));
}

void load_le_archive_content(const std::string& archive_id, veltra::Signal<bool> loading,
                             veltra::Signal<std::optional<std::string>> error) {
  // Comes before the check of the inspection, so kept content needs no request. It also ends the
  // run that follows a successful fetch, when the new entry in the map makes the effect run again.
  if (LE_INSPECT_ARCHIVE_CONTENT.read().contains(archive_id)) {
    loading.set(false);
    return;
  }
  const auto inspection = le_mode::current_le_inspection();
  if (!inspection) {
    loading.set(false);
    error.set(std::string(kNotInspectingText));
    return;
  }
  loading.set(true);
  // The generation is read here, in the same step as the target. Read after the wait, it would
  // match whatever inspection is current by then, and an old target's archive could be kept under
  // the new one.
  veltra::spawn(fetch_le_archive_content(inspection->target_tavikaccountid(), archive_id, loading, error,
                                         le_inspect_data::le_inspect_generation()));
}

// The strings are taken by value because the coroutine outlives the call that spawned it; a
// reference to the caller's id could dangle after the wait.
veltra::Task<void> fetch_le_archive_content(std::string target, std::string archive_id,
                                            veltra::Signal<bool> loading,
                                            veltra::Signal<std::optional<std::string>> error,
                                            std::uint64_t generation) {
  // `archive_id` is copied, not moved, since it is the key of the write below.
  auto body = co_await le_api::fetch_le_archive_content_body(std::move(target), archive_id);
  // Leaves `loading` and `error` alone too: by now they may belong to the load of a newer
  // inspection.
  if (le_inspect_data::le_inspect_generation() != generation) co_return;
  if (!body) {
    error.set(std::string(kArchiveLoadFailedText));
  } else if (auto chat = archives::archive_chat_from_json(*body); !chat) {
    error.set(fmt::format("Couldn't read this archive ({}).", chat.error()));
  } else {
    // Stored before `loading` is cleared. The other way round, the view could find no content, no
    // error and no load, and say "Archive not found."
    le_inspect_data::write_le_inspect_key(generation, LE_INSPECT_ARCHIVE_CONTENT, archive_id,
                                          std::move(*chat));
  }
  loading.set(false);
}

veltra::Element LeArchiveChatView(const LeArchiveChatViewProps& p) {
  // Starts true so that a render made before the effect has run says "Loading archive…" and not
  // "Archive not found."
  const auto loading = veltra::use_signal(true);
  const auto error = veltra::use_signal(std::optional<std::string>());
  // The first render's id: the shell keys the view by it.
  veltra::use_effect([id = p.archive_id, loading, error] { load_le_archive_content(id, loading, error); });

  const auto& contents = LE_INSPECT_ARCHIVE_CONTENT.read();
  const auto kept = contents.find(p.archive_id);
  // An error outranks the loading text, and kept content outranks both. Until the content is there
  // its title is unknown, so the bar shows the source's name.
  if (kept == contents.end()) {
    const auto& failure = error.read();
    std::string status = failure          ? *failure
                         : loading.read() ? std::string("Loading archive\u2026")
                                          : std::string("Archive not found.");
    return div({id("screen-le-archive-chat"), style(kScreen)},
               top_bar(std::string(archives::source_name(p.source)), p.on_back, "le-archive-chat-back"),
               div({id("le-archive-chat-status"), style(kStatus)}, std::move(status)));
  }
  const archives::ArchiveChat& chat = kept->second;
  // With null `replies` a reply is drawn as a plain message, without the quote of what it answers.
  return div({id("screen-le-archive-chat"), style(kChatScreen)},
             top_bar(chat.title, p.on_back, "le-archive-chat-back"),
             div({id("le-archive-chat-banner"), style(archive_views::kArchiveBannerStyle)},
                 "Read-only archive (law enforcement inspection) \u00b7 imported from " +
                     std::string(archives::source_name(chat.source))),
             div({id("le-archive-messages"), style(kMessages)},
                 archive_views::archive_message_entries(chat, {.shown = nullptr, .replies = nullptr})));
}

}  // namespace tavik::le_archive_views
