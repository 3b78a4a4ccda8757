#include "src/ui/archives/archive_views/archive_chat_view.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_key_watch.h"
#include "src/ui/archives/archive_views/archive_messages.h"
#include "src/ui/archives/archive_views/archive_search.h"
#include "src/ui/archives/archive_views/archive_view_cache.h"
#include "src/ui/components/app_top_bar.h"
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
  return veltra::component(components::AppTopBar, std::move(bar));
}

bool in_index(archives::ArchiveSource source, const std::string& id) {
  return std::ranges::any_of(archives::load_cloud_archive_index(source),
                             [&](const archives::CloudArchiveMeta& meta) { return meta.id == id; });
}

veltra::Element without_chat(const ArchiveChatViewProps& props, std::string_view status) {
  return div(
      {id("screen-archive-chat"),
       style("display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; background: "
             "var(--tc-bg-secondary);")},
      top_bar("Archive", props.on_back),
      div({id("archive-chat-status"),
           style("padding: 40px 24px; text-align: center; color: var(--tc-text-secondary);")},
          std::string(status)));
}

// The window of shown messages and the latch that makes one scroll near
// its end show one page more.
struct ArchiveWindow {
  std::size_t limit = kArchiveWindowPage;
  bool near_end = false;
  bool operator==(const ArchiveWindow&) const = default;
};

ArchiveWindow window_on_scroll(ArchiveWindow window, const veltra::ScrollEvent& e) {
  const bool near_end = e.scroll_top + e.client_height >= e.scroll_height - kArchiveWindowMarginPx;
  if (near_end && !window.near_end) window.limit += kArchiveWindowPage;
  window.near_end = near_end;
  return window;
}

}  // namespace

veltra::Element ArchiveChatView(const ArchiveChatViewProps& props) {
  const auto query = veltra::use_signal(std::string());
  const auto window = veltra::use_signal(ArchiveWindow{});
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
  const bool indexed = in_index(props.source, archive_id);
  // A cloud archive with no copy here is fetched when the first load finds
  // no copy: one fetch of it at a time, whichever view asked first. It
  // stores the archive here when it ends, the view open or not, and the
  // list's write reloads an open view.
  const auto asked = veltra::use_signal(false);
  veltra::use_effect([loaded, asked, id = props.archive_id, source = props.source] {
    const auto& result = loaded.read();
    if (asked.peek() || !result || *result != nullptr) return;
    const std::string current = archive_cloud::current_archive_id(id);
    if (!in_index(source, current)) return;
    asked.set(true);
    archive_cloud::start_cloud_archive_fetch(current, source);
  });
  const auto& result = loaded.read();
  if (!result) return without_chat(props, "Loading archive\u2026");
  if (*result == nullptr)
    return without_chat(props, indexed ? "Loading archive from cloud\u2026" : "Archive not found.");
  const LoadedArchive& archive = **result;
  const archives::ArchiveChat& chat = archive.chat();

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
                 window.set(ArchiveWindow{});
                 query.set(e.value);
               })})),
      div({id("archive-messages"), attr("aria-busy", searching ? "true" : "false"),
           on_scroll([window](veltra::ScrollEvent& e) { window.set(window_on_scroll(window.peek(), e)); }),
           style("flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch; touch-action: "
                 "pan-y; overscroll-behavior: contain; padding: 12px 14px 24px;")},
          archive_message_entries(chat, rules)));
}

}  // namespace tavik::archive_views
