#include "src/ui/archives/archive_views/archive_chat_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_key_watch.h"
#include "src/ui/archives/archive_views/archive_messages.h"
#include "src/ui/archives/archive_views/archive_search.h"
#include "src/ui/archives/archive_views/archive_view_cache.h"
#include "src/ui/archives/archive_views/archive_window.h"
#include "src/ui/components/app_top_bar.h"
#include "veltra/time.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::archive_views {

namespace {

using namespace veltra::html;

// The roots take their height themselves ("height: 100%"): the shell's frame
// is a block, not a column.

veltra::Element top_bar(std::string title, const veltra::Callback<>& on_back) {
  components::AppTopBarProps bar;
  bar.title = std::move(title);
  bar.show_back = true;
  bar.on_back = on_back;
  bar.back_id = "archive-chat-back";
  bar.title_id = "archive-chat-title";
  return veltra::component(components::AppTopBar, std::move(bar));
}

// The archive's descriptor in the source's index, if it is there.
std::optional<archives::CloudArchiveMeta> indexed_meta(archives::ArchiveSource source,
                                                       const std::string& id) {
  auto index = archives::load_cloud_archive_index(source);
  const auto found = std::ranges::find(index, id, &archives::CloudArchiveMeta::id);
  if (found == index.end()) return std::nullopt;
  return std::move(*found);
}

// A screen of the archive without its messages: loading, failed, damaged,
// gone. `title` is the chat's name where it is known, else "Archive".
veltra::Element without_chat(const ArchiveChatViewProps& props, std::string title, std::string_view status,
                             veltra::Element action = veltra::empty(),
                             veltra::Element detail = veltra::empty()) {
  return div(
      {id("screen-archive-chat"),
       style("display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
             "var(--tc-bg-secondary);")},
      top_bar(std::move(title), props.on_back),
      div({id("archive-chat-status"),
           style("padding: 40px 24px; text-align: center; color: var(--tc-text-secondary);")},
          std::string(status)),
      std::move(detail), std::move(action));
}

// How far the download has come, once it has run a while.
veltra::Element fetch_progress_line(const std::string& archive_id) {
  const auto& all = archive_cloud::ARCHIVE_FETCH_PROGRESS.read();
  const auto found = all.find(archive_id);
  if (found == all.end()) return veltra::empty();
  return div({id("archive-chat-progress"),
              style("margin-top: -28px; padding: 0 24px 24px; text-align: center; font-size: 13px; color: "
                    "var(--tc-text-secondary);")},
             fetch_progress_text(found->second));
}

veltra::Element status_button(std::string_view button_id, std::string_view label,
                              std::function<void()> on_press) {
  return div({style("display: flex; justify-content: center;")},
             button({type("button"), id(std::string(button_id)),
                     style("appearance: none; -webkit-appearance: none; padding: 10px 18px; border-radius: "
                           "10px; border: none; background: var(--tc-accent-fill); color: white; font-size: "
                           "14px; font-weight: 700; cursor: pointer;"),
                     on_click([on_press = std::move(on_press)] { on_press(); })},
                    std::string(label)));
}

constexpr std::string_view kFetchFailed = "Couldn't load this chat from the cloud.";
constexpr std::string_view kLoadingFromCloud = "Loading archive from cloud\u2026";
constexpr std::string_view kGoneFromCloud =
    "This chat is no longer in Tavik's cloud \u2014 it was deleted, perhaps on another device.";

// Fetches the archive again after `delay_ms` (none when negative): while the
// view is open a failed fetch is tried again, each wait longer.
veltra::Task<bool> fetch_again_after(std::string id, archives::ArchiveSource source, std::int64_t delay_ms) {
  if (delay_ms < 0) co_return false;
  co_await veltra::sleep(delay_ms);
  co_return archive_cloud::start_cloud_archive_fetch(std::move(id), source);
}

// Try again: the failure is forgotten, so the view shows the fetch running.
void fetch_now(const std::string& id, archives::ArchiveSource source) {
  archive_cloud::ARCHIVE_FETCH_FAILURES.signal().with_mut(
      [id](archive_cloud::FetchFailures& failures) { failures.erase(id); });
  archive_cloud::start_cloud_archive_fetch(id, source);
}

std::uint32_t fetch_failures(const std::string& id) {
  const auto& failures = archive_cloud::ARCHIVE_FETCH_FAILURES.read();
  const auto found = failures.find(id);
  return found == failures.end() ? 0 : found->second;
}

bool gone_from_cloud(const std::string& id) {
  return archive_cloud::ARCHIVES_GONE_FROM_CLOUD.read().contains(id);
}

// The row of an archive the cloud no longer holds leaves the list.
void remove_gone(const std::string& id, archives::ArchiveSource source, const veltra::Callback<>& on_back) {
  archives::forget_cloud_archives(source, {id});
  archive_cloud::ARCHIVES_GONE_FROM_CLOUD.signal().with_mut(
      [id](archive_cloud::GoneFromCloud& gone) { gone.erase(id); });
  on_back();
}

}  // namespace

std::string fetch_progress_text(const archive_cloud::FetchProgress& progress) {
  constexpr double kMiB = 1024.0 * 1024.0;
  if (progress.total == 0)
    return fmt::format("{:.1f} MB received", static_cast<double>(progress.have) / kMiB);
  return fmt::format("{}% of {:.1f} MB", std::min<std::uint64_t>(progress.have * 100 / progress.total, 100),
                     static_cast<double>(progress.total) / kMiB);
}

veltra::Element ArchiveChatView(const ArchiveChatViewProps& props) {
  const auto query = veltra::use_signal(std::string());
  const auto window = veltra::use_signal(ArchiveWindow{.limit = kArchiveWindowPage});
  const auto written = use_key_writes({archives::archive_list_key(props.source)});
  // The archive is read while the view is open and dropped with it. An
  // upload that ends meanwhile gives it its cloud id: it is found there.
  const auto loaded = veltra::use_resource([written, id = props.archive_id, source = props.source] {
    written.read();
    return load_archive(source, archive_cloud::current_archive_id(id));
  });
  // Each key searches on the worker pool; a newer key or archive restarts
  // the search, which drops the older one's result. Until the new result
  // arrives the view shows what it showed before.
  auto& searcher = veltra::use_hook([] { return std::make_unique<ArchiveSearch>(); });
  const auto found = veltra::use_resource([loaded, query, search = searcher.get()] {
    const auto& archive = loaded.read();
    return search->run(archive ? *archive : nullptr, archive_search_query(query.read()));
  });
  const std::string archive_id = archive_cloud::current_archive_id(props.archive_id);
  const auto meta = indexed_meta(props.source, archive_id);
  const bool indexed = meta.has_value();
  // A cloud archive with no copy here is fetched when the first load finds
  // no copy: one fetch of it at a time, whichever view asked first. It
  // stores the archive here when it ends, the view open or not, and the
  // list's write reloads an open view.
  const auto asked = veltra::use_signal(false);
  veltra::use_effect([loaded, asked, id = props.archive_id, source = props.source] {
    const auto& result = loaded.read();
    if (asked.peek() || !result || *result != nullptr) return;
    const std::string current = archive_cloud::current_archive_id(id);
    if (!indexed_meta(source, current)) return;
    asked.set(true);
    archive_cloud::start_cloud_archive_fetch(current, source);
  });
  // A failed fetch is tried again while the view is open: 2 s after the
  // first failure, each wait twice the last, at most 30 s.
  veltra::use_resource([id = props.archive_id, source = props.source] {
    std::string current = archive_cloud::current_archive_id(id);
    const std::uint32_t failures = fetch_failures(current);
    return fetch_again_after(std::move(current), source,
                             failures == 0 ? -1 : archive_cloud::fetch_retry_delay_ms(failures));
  });
  // The damaged copy a fetch from the cloud was asked to replace.
  const auto refetching = veltra::use_signal(std::uintptr_t{0});
  const auto& result = loaded.read();
  if (!result) return without_chat(props, "Archive", "Loading archive\u2026");
  const std::uint32_t failures = fetch_failures(archive_id);
  const auto try_again = [&] {
    return status_button("archive-chat-retry", "Try again",
                         [id = archive_id, source = props.source] { fetch_now(id, source); });
  };
  const auto gone = [&](std::string title) {
    return without_chat(props, std::move(title), kGoneFromCloud,
                        status_button("archive-chat-remove", "Remove from list",
                                      [id = archive_id, source = props.source, on_back = props.on_back] {
                                        remove_gone(id, source, on_back);
                                      }));
  };
  if (*result == nullptr) {
    if (!indexed) return without_chat(props, "Archive", "Archive not found.");
    if (gone_from_cloud(archive_id)) return gone(meta->display_name);
    return failures > 0 ? without_chat(props, meta->display_name, kFetchFailed, try_again())
                        : without_chat(props, "Archive", kLoadingFromCloud, veltra::empty(),
                                       fetch_progress_line(archive_id));
  }
  const LoadedArchive& archive = **result;
  const archives::ArchiveChat& chat = archive.chat();
  if (archive.damaged()) {
    // What the program can do: fetch the copy again when the archive is in
    // the cloud, else remove what is left of it.
    const auto damaged = reinterpret_cast<std::uintptr_t>(&archive);
    if (chat.cloud_synced || indexed) {
      if (gone_from_cloud(archive_id)) return gone(chat.title);
      if (failures > 0) return without_chat(props, chat.title, kFetchFailed, try_again());
      if (refetching.read() == damaged)
        return without_chat(props, chat.title, kLoadingFromCloud, veltra::empty(),
                            fetch_progress_line(archive_id));
      return without_chat(props, chat.title, kDamagedText,
                          status_button("archive-chat-refetch", "Load it again from the cloud",
                                        [refetching, damaged, id = archive_id, source = props.source] {
                                          refetching.set(damaged);
                                          fetch_now(id, source);
                                        }));
    }
    return without_chat(props, chat.title, kDamagedText,
                        status_button("archive-chat-delete", "Delete",
                                      [id = archive_id, source = props.source, on_back = props.on_back] {
                                        archives::forget_archive_on_device(source, id);
                                        on_back();
                                      }));
  }

  const std::string q = archive_search_query(query.read());
  const ArchiveMatches* matches = nullptr;
  if (!q.empty() && found.read() && *found.read()) matches = found.read()->get();
  // A result of another archive (the list was written meanwhile) is no
  // one's; the first search of this one shows every message until it ends.
  if (matches && matches->archive.lock() != *result) matches = nullptr;
  const bool searching = !q.empty() && !(matches && ArchiveSearch::answers(*matches, *result, q));
  const ArchiveMessageRules rules{.shown = matches ? &matches->positions : nullptr,
                                  .replies = &archive.replies(),
                                  .limit = window.read().limit};
  return div(
      {id("screen-archive-chat"), style("display: flex; flex-direction: column; flex: 1; min-height: 0; "
                                        "height: 100%; background: var(--tc-bg-chat);")},
      top_bar(chat.title, props.on_back),
      div({id("archive-chat-banner"), style(kArchiveBannerStyle)},
          "Read-only archive \u00b7 imported from " + std::string(archives::source_name(chat.source))),
      div({style("padding: 8px 12px; background: var(--tc-bg-secondary); border-bottom: 0.5px solid "
                 "var(--tc-separator);")},
          input(
              {id("archive-search"), type("text"), placeholder("Search this archive\u2026"),
               value(query.read()),
               style("width: 100%; padding: 8px 12px; border-radius: 8px; border: 1px solid "
                     "var(--tc-separator); background: var(--tc-bg-primary); color: var(--tc-text-primary); "
                     "font-size: 13px; box-sizing: border-box;"),
               on_input([query, window](veltra::FormEvent& e) {
                 // Another query shows its matches from their first page.
                 window.set(ArchiveWindow{.limit = kArchiveWindowPage});
                 query.set(e.value);
               })})),
      div({id("archive-messages"), attr("aria-busy", searching ? "true" : "false"),
           on_scroll([window](veltra::ScrollEvent& e) {
             window.set(window_on_scroll(window.peek(), e, kArchiveWindowPage, kArchiveWindowMarginPx));
           }),
           style("flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch; touch-action: "
                 "pan-y; overscroll-behavior: contain; padding: 12px 14px 24px;")},
          archive_message_entries(chat, rules)));
}

}  // namespace tavik::archive_views
