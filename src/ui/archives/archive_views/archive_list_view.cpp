/*
 * Merges the device list and the cloud index of one source into rows, draws the span of them near
 * the scroll position, and runs the confirmation that deletes one. Rows and their offsets form one
 * immutable snapshot, rebuilt when a stored list is written or a local delete bumps the refresh
 * counter; drawing and scroll handling both work from it. A scroll is noted in a global map by
 * source, but draws again only when it changes the span. The delete helpers share a few signals
 * with the screen: setting the target opens the confirmation, clearing it closes it.
 */
#include "src/ui/archives/archive_views/archive_list_view.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_labels.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/archive_views/archive_key_watch.h"
#include "src/ui/components/app_top_bar.h"
#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/row_span.h"
#include "veltra/spawn.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::archive_views {

namespace {

using archive_cloud::ArchiveDeleteTarget;
using archives::ArchiveSource;
using namespace veltra::html;
using components::row_tops;
using components::RowSpan;
using components::span_around;

// Copied by value into click handlers and into the delete task. The copies stay in step because a
// signal is a handle to shared state: setting one through a copy is seen by the screen.
struct ListState {
  ArchiveSource source;
  // A counter whose value means nothing by itself; raising it makes the memoized rows load again.
  veltra::Signal<std::uint64_t> refresh;
  // The archive the confirmation asks about. Empty means that no confirmation shows.
  veltra::Signal<std::optional<ArchiveDeleteTarget>> target;
  // Why the last cloud delete failed. It is cleared both when a confirmation opens and when it is
  // closed, so one archive's failure never shows under another's title.
  veltra::Signal<std::optional<std::string>> error;
};

// The rows and where each begins.
struct ListedRows {
  std::vector<ArchiveRow> rows;
  // Holds one entry more than rows: tops[i] is where row i starts and the last entry is the height
  // of the whole list. Heights of 66, 84 and 66 give 0, 66, 150, 216.
  std::vector<double> tops;
};

// Returns a shared, const snapshot, so the memo, the render and the scroll handler can hold the
// same rows without copying them, and a handler from an earlier render keeps its rows alive after
// a reload.
std::shared_ptr<const ListedRows> listed_rows(ArchiveSource source) {
  auto listed = std::make_shared<ListedRows>();
  listed->rows = archive_rows(source);
  std::vector<double> heights;
  heights.reserve(listed->rows.size());
  // archive_row_line styles the row with this same function. If the two disagreed, the offsets
  // would drift from the drawn rows and the spacers would have the wrong height.
  for (const auto& row : listed->rows) heights.push_back(archive_row_height(row));
  listed->tops = row_tops(heights);
  return listed;
}

// Where the reader left each source's list, kept while signed in: Back and
// a return (from an archive, or from the chats) find it there.
struct ListPlace {
  double scroll_top = 0;
  // A guess that serves until the first scroll event brings the real client height.
  double visible = kArchiveListFirstVisiblePx;
  bool operator==(const ListPlace&) const = default;
};
using ListPlaces = std::map<ArchiveSource, ListPlace>;
veltra::GlobalState<ListPlaces> ARCHIVE_LIST_PLACES;

// Looks the source up with find, so asking for a place adds no entry; a source that was never
// scrolled gets the defaults, the top of the list and the assumed height.
ListPlace list_place(ArchiveSource source) {
  const auto found = ARCHIVE_LIST_PLACES->find(source);
  return found == ARCHIVE_LIST_PLACES->end() ? ListPlace{} : found->second;
}

void keep_list_place(ArchiveSource source, ListPlace place) { (*ARCHIVE_LIST_PLACES)[source] = place; }

// Once the list is on the page: it scrolls to the kept place and takes the
// keyboard, so End, Page Down and the arrows move it at once.
void return_to_place(const ListPlace& place) {
  // The script waits for an animation frame and looks the element up by id then, giving up quietly
  // if the list is gone. Doubled braces are fmt escapes for single ones. The clamp to 0 covers a
  // negative scroll_top, which browsers with elastic overscroll can report. preventScroll keeps
  // focus() from moving the view away from the position just set.
  veltra::evaluate(fmt::format(
      "requestAnimationFrame(function () {{ const el = document.getElementById(\"archive-list-scroll\"); "
      "if (!el) return; el.scrollTop = {}; el.focus({{ preventScroll: true }}); }});",
      std::max(0.0, place.scroll_top)));
}

void close_confirmation(const ListState& s) {
  s.target.set(std::nullopt);
  s.error.set(std::nullopt);
}

// A local archive leaves both device lists; nothing is sent.
void delete_local(const ListState& s, const std::string& id) {
  // The stored lists change first; the raised counter then makes the screen read them again.
  archives::forget_archive_on_device(s.source, id);
  s.target.set(std::nullopt);
  s.refresh.set(s.refresh.peek() + 1);
}

// Every press starts a request; the task closes the confirmation or fills
// its error line.
void confirm_delete(const ListState& s) {
  // peek, since a click handler wants the current value and no subscription. The target can
  // already be empty, for instance when the confirmation was closed before this press was handled.
  const auto target = s.target.peek();
  if (!target) return;
  // in_cloud was copied from the row when the button was drawn, so it is the row's state at that
  // time that picks the local or the cloud path.
  if (!target->in_cloud) {
    delete_local(s, target->id);
    return;
  }
  // The id is copied because `target` is a local that ends with this function, while the task goes
  // on across its wait. The confirmation stays open meanwhile; the task gets the signals it needs
  // to close it, report an error or refresh the rows.
  veltra::spawn([s, id = target->id]() -> veltra::Task<void> {
    co_await archive_cloud::delete_cloud_archive(id, s.source, s.target, s.error, s.refresh);
  });
}

// A row drawn before an upload ended names the archive's earlier id: it
// opens the archive under the id it has now.
veltra::Callback<std::string> open_current(const veltra::Callback<std::string>& on_open) {
  // The id is looked up at click time, not when the row is drawn. If "trip" was uploaded as
  // "cloud-3" after the draw, a click on the old row still opens "cloud-3".
  return veltra::Callback<std::string>(
      [on_open](std::string id) { on_open(archive_cloud::current_archive_id(id)); });
}

// The button lies inside the clickable row, so its click must not travel on, or asking to delete
// would also open the archive. The handler carries its own copy of id, title and in_cloud, which
// lets the confirmation keep its text even if the rows are reloaded behind it.
veltra::Element delete_button(const ListState& s, const ArchiveRow& row) {
  return button(
      {type("button"), attr("data-archive-delete", row.id), attr("aria-label", "Delete"),
       style("appearance: none; -webkit-appearance: none; background: transparent; border: 0; padding: "
             "6px; cursor: pointer; color: var(--tc-text-secondary); display: inline-flex;"),
       on_click(
           [s, target = ArchiveDeleteTarget{row.id, row.title, row.in_cloud}](veltra::MouseEvent& e) {
             e.stop_propagation();
             // Cleared before the target is set, so the confirmation opens without an old error.
             s.error.set(std::nullopt);
             s.target.set(target);
           },
           Propagation::Stop),
       dangerous_inner_html(components::icon(components::Icon::Trash, {.size = 18, .stroke_width = "1.8"}))});
}

// The rows of `span` between spacers of the rows above and below it: an
// account may list tens of thousands, and the list keeps its whole height.
veltra::Element list(const ListState& s, const ListedRows& listed, RowSpan span,
                     const ArchiveListViewProps& props) {
  // Needs at least one row, which the caller checks, and a span with first <= last <= rows.size().
  // span.last is exclusive, and indexing tops with it works at the very end thanks to the extra
  // last entry.
  const auto& rows = listed.rows;
  const auto& tops = listed.tops;
  std::vector<veltra::Element> lines;
  // The two extra places are for the spacers.
  lines.reserve(span.last - span.first + 2);
  // As tall as all rows before the span, which is just the offset of its first row; 0 when the
  // span starts at the top.
  lines.push_back(components::row_spacer("data-archive-spacer", "above", tops[span.first]));
  const auto on_open = open_current(props.on_open);
  for (std::size_t i = span.first; i < span.last; ++i)
    lines.push_back(archive_row_line(rows[i], on_open, delete_button(s, rows[i])));
  // As tall as what follows the span. With 20,000 cloud rows and rows 0 to 49 drawn this is
  // 1,320,000 - 3,300 = 1,316,700 px.
  lines.push_back(components::row_spacer("data-archive-spacer", "below", tops.back() - tops[span.last]));
  return div(
      {style("border-top: 0.5px solid var(--tc-separator);")}, div(std::move(lines)),
      div({style("padding: 18px 16px;")},
          button(
              {type("button"), id("archive-list-import"),
               style("appearance: none; -webkit-appearance: none; width: 100%; padding: 12px; border-radius: "
                     "10px; border: 1px solid var(--tc-separator); background: transparent; color: "
                     "var(--tc-text-primary); font-size: 14px; font-weight: 600; cursor: pointer;"),
               on_click([on_import = props.on_import] { on_import(); })},
              fmt::format("Import another {} chat", archives::source_name(props.source)))));
}

// Its button has the same id as the import button below the list. That works because the screen
// draws either this or the list, never both.
veltra::Element empty_state(const ArchiveListViewProps& props) {
  const std::string_view name = archives::source_name(props.source);
  return div(
      {id("archive-list-empty"),
       style("padding: 40px 24px; text-align: center; color: var(--tc-text-secondary);")},
      div({style("font-size: 15px; font-weight: 600; color: var(--tc-text-primary); margin-bottom: 8px;")},
          "No archives yet"),
      div({style("font-size: 13px; line-height: 1.5; margin-bottom: 20px;")},
          fmt::format("Import chats from {} to keep them here as a read-only archive.", name)),
      button({type("button"), id("archive-list-import"),
              style("appearance: none; -webkit-appearance: none; padding: 12px 18px; border-radius: 10px; "
                    "border: none; background: var(--tc-accent-fill); color: white; font-size: 14px; "
                    "font-weight: 700; cursor: pointer;"),
              on_click([on_import = props.on_import] { on_import(); })},
             fmt::format("Import from {}", name)));
}

// "Delete archive?" covers the list's screen, not the whole window.
constexpr components::OverlayLook kConfirmationLook = {
    .z_index = 50, .backdrop = "rgba(0,0,0,0.45)", .padding = "24px", .position = "absolute"};
constexpr std::string_view kConfirmationCard =
    "background: var(--tc-bg-primary); border: 1px solid var(--tc-separator); border-radius: 14px; padding: "
    "18px 18px 14px; max-width: 320px; width: 100%; box-shadow: 0 10px 30px "
    "rgba(0,0,0,0.5);";

// The overlay is placed absolutely inside the screen's root, whose position: relative bounds it.
// Cancel and the overlay's on_close share one way out, which clears target and error together.
// Delete closes nothing by itself: a local delete clears the target at once, a cloud delete leaves
// the card up until its task has an outcome, so a failure has a place to show.
veltra::Element confirmation(const ListState& s, const ArchiveDeleteTarget& target,
                             const std::optional<std::string>& error) {
  constexpr std::string_view kButton =
      "appearance: none; -webkit-appearance: none; padding: 8px 14px; border-radius: 8px; ";
  return components::overlay(
      {.name = "archive-delete-confirm",
       .look = kConfirmationLook,
       .on_close = [s] { close_confirmation(s); },
       .card_style = std::string(kConfirmationCard),
       .backdrop_id = "archive-delete-confirm"},
      {div({style("font-size: 16px; font-weight: 700; color: var(--tc-text-primary); margin-bottom: 6px;")},
           "Delete archive?"),
       div({style("font-size: 13px; line-height: 1.45; color: var(--tc-text-secondary); margin-bottom: "
                  "16px;")},
           "\u201c" + target.title +
               "\u201d will be removed from Tavik. The original export file on your device is untouched "
               "\u2014 you can re-import it anytime."),
       error
           ? div({id("archive-delete-error"),
                  style("font-size: 12px; line-height: 1.4; color: #FF3B30; margin: -6px 0 14px; padding: "
                        "8px 10px; border-radius: 8px; background: rgba(255,59,48,0.12);")},
                 fmt::format("Couldn't delete from Tavik's cloud ({}). Nothing was removed \u2014 try again.",
                             *error))
           : veltra::empty(),
       div({style("display: flex; gap: 8px; justify-content: flex-end;")},
           button({type("button"), id("archive-delete-cancel"),
                   style(std::string(kButton) +
                         "background: transparent; border: 1px solid var(--tc-separator); color: "
                         "var(--tc-text-primary); font-size: 13px; font-weight: 600; cursor: pointer;"),
                   on_click([s] { close_confirmation(s); })},
                  "Cancel"),
           button({type("button"), id("archive-delete-submit"),
                   style(std::string(kButton) +
                         "background: #FF3B30; border: 0; color: white; font-size: 13px; font-weight: 700; "
                         "cursor: pointer;"),
                   on_click([s] { confirm_delete(s); })},
                  "Delete"))});
}

// Meant for rows with in_cloud false; archive_row_line calls it for no others.
std::string device_only_text(const ArchiveRow& row) {
  return row.too_large_for_cloud ? "Only on this device \u00b7 too large for Tavik's cloud"
                                 : "Only on this device \u00b7 not uploaded yet";
}

}  // namespace

// The numbers follow from the styles in archive_row_line: 28 px of padding, a 20 px title and a 2
// + 16 px line make 66, and the device-only line adds another 2 + 16 for 84. Changing a font line,
// margin or padding there means changing the constants too.
double archive_row_height(const ArchiveRow& row) {
  return row.in_cloud ? kArchiveRowHeightPx : kDeviceOnlyRowHeightPx;
}

veltra::Element archive_row_line(const ArchiveRow& row, const veltra::Callback<std::string>& on_open,
                                 veltra::Element trailing) {
  // Its height is fixed (one line per text), so a long list knows where
  // every row lies before any is drawn.
  constexpr std::string_view kOneLine = "white-space: nowrap; overflow: hidden; text-overflow: ellipsis; ";
  // The key ties the element to the archive, not to its position, so rows keep their identity as
  // the span moves. box-sizing: border-box keeps padding and border within the fixed height, and
  // min-width: 0 lets the text column shrink so that long titles end in an ellipsis instead of
  // pushing the button out.
  return div(
      {key(row.id), attr("data-archive-row", row.id),
       style(fmt::format("display: flex; align-items: center; gap: 12px; padding: 14px 16px; cursor: "
                         "pointer; border-bottom: 0.5px solid var(--tc-separator); height: {}px; "
                         "box-sizing: border-box;",
                         archive_row_height(row))),
       on_click([on_open, id = row.id] { on_open(id); })},
      div({style("flex: 1; min-width: 0;")},
          div({style(std::string(kOneLine) +
                     "font-size: 15px; line-height: 20px; font-weight: 600; color: var(--tc-text-primary);")},
              row.title),
          div({style(
                  std::string(kOneLine) +
                  "font-size: 12px; line-height: 16px; color: var(--tc-text-secondary); margin-top: 2px;")},
              fmt::format("{} messages \u00b7 imported {}", row.message_count,
                          archives::archive_time_label(row.time))),
          !row.in_cloud ? div({attr("data-archive-device-only", row.id),
                               style(std::string(kOneLine) +
                                     "font-size: 12px; line-height: 16px; color: #FF9500; margin-top: 2px;")},
                              device_only_text(row))
                        : veltra::empty()),
      std::move(trailing), span({style("color: var(--tc-text-secondary); font-size: 16px;")}, "\u203a"));
}

std::vector<ArchiveRow> archive_rows(ArchiveSource source) {
  const auto local = archives::load_archive_entries(source);  // titles, counts and dates only
  const auto cloud = archives::load_cloud_archive_index(source);
  // Collected before the local chats are walked, since each of them needs to know whether the
  // index has its id.
  std::set<std::string, std::less<>> cloud_ids;
  for (const auto& meta : cloud) cloud_ids.insert(meta.id);
  std::set<std::string, std::less<>> local_ids;
  std::vector<ArchiveRow> rows;
  for (const auto& chat : local) {
    // Remembered so that the cloud pass below can skip this archive.
    local_ids.insert(chat.id);
    // Either sign of a cloud copy is enough: the chat's own mark, or its id in the index. That
    // sends its delete through the service even when the other one is absent.
    rows.push_back({.id = chat.id,
                    .title = chat.title,
                    .message_count = chat.message_count,
                    .time = chat.imported_at,
                    .in_cloud = chat.cloud_synced || cloud_ids.contains(chat.id),
                    .too_large_for_cloud = chat.too_large_for_cloud});
  }
  for (const auto& meta : cloud) {
    // The local copy wins, with its own title and count: a local "Trip" with 2 messages hides an
    // index entry "Trip (cloud)" with 9 under the same id.
    if (local_ids.contains(meta.id)) continue;
    // The index counts in milliseconds and rows in seconds; the division drops the rest, so 5999
    // becomes 5. too_large_for_cloud keeps its default of false.
    rows.push_back({.id = meta.id,
                    .title = meta.display_name,
                    .message_count = meta.message_count,
                    .time = meta.created_at_ms / 1000,
                    .in_cloud = true});
  }
  return rows;
}

veltra::Element ArchiveListView(const ArchiveListViewProps& props) {
  // One set of signals per mounted screen, so an open confirmation or its error does not outlive
  // it, unlike the kept scroll place.
  const ListState s{.source = props.source,
                    .refresh = veltra::use_signal(std::uint64_t{0}),
                    .target = veltra::use_signal([] { return std::optional<ArchiveDeleteTarget>(); }),
                    .error = veltra::use_signal([] { return std::optional<std::string>(); })};
  // An upload that ends while the list shows moves its row to the cloud id.
  const auto written =
      use_key_writes({archives::archive_list_key(props.source), archives::cloud_index_key(props.source)});
  // The rows are read again when the lists are written, not at each scroll.
  const auto listed = veltra::use_memo([refresh = s.refresh, written, source = props.source] {
    // Both values are dropped: the reads are there to subscribe the memo. Without them the rows
    // would stay as first loaded.
    refresh.read();
    written.read();
    return listed_rows(source);
  });
  // Where the reader is: the place they left this source's list at, until
  // a scroll moves the drawn span.
  const auto place = veltra::use_signal([source = props.source] { return list_place(source); });
  // The place is peeked outside the effect and captured by value, so the effect itself reads no
  // signal and does not run again. If it did, each change of the drawn span would scroll the list
  // and take the focus.
  veltra::use_effect([place = place.peek()] { return_to_place(place); });
  // Reading the memo here makes the screen draw again when the rows are reloaded. The pointer is
  // also captured by the scroll handler below, which thus compares against the same offsets this
  // render used.
  const auto shown = listed.read();
  const ListPlace at = place.read();
  // With 66 px rows, a scroll_top of 1000 and a visible height of 850, the margin widens the range
  // to 400 to 2450 px, which is rows 6 to 37. Whole pages make that rows 0 to 49.
  const RowSpan span =
      span_around(shown->tops, at.scroll_top, at.visible, kArchiveListPage, kArchiveListMarginPx);
  // Tested for emptiness below, because list() indexes the offsets by the span and is meant for at
  // least one row.
  const auto& rows = shown->rows;
  // This read subscribes the screen to the target, so setting or clearing it shows or hides the
  // confirmation. The error is read only while there is a target.
  const auto& target = s.target.read();
  components::AppTopBarProps bar;
  bar.title = fmt::format("{} Archive", archives::source_name(props.source));
  bar.show_back = true;
  bar.on_back = props.on_back;
  bar.back_id = "archive-list-back";
  // The shell's frame is a block, not a column: the screen takes its height itself.
  return div(
      {id("screen-archive-list"),
       style("display: flex; flex-direction: column; flex: 1; min-height: 0; height: 100%; "
             "background: var(--tc-bg-secondary); "
             "position: relative;")},
      veltra::component(components::AppTopBar, std::move(bar)),
      div({id("archive-list-scroll"), tabindex("-1"),
           on_scroll([place, shown, span, source = props.source](veltra::ScrollEvent& e) {
             const ListPlace now{.scroll_top = e.scroll_top, .visible = e.client_height};
             // Kept at each scroll event, even when nothing is drawn again; the map is therefore
             // more exact than the place signal, which may lag behind by a scroll within the same
             // span.
             keep_list_place(source, now);
             // `span` is the one this render drew. Setting the signal only on a difference spares
             // a render per scroll event while the drawn rows still cover the view.
             if (span_around(shown->tops, now.scroll_top, now.visible, kArchiveListPage,
                             kArchiveListMarginPx) != span)
               place.set(now);
           }),
           style("flex: 1; min-height: 0; overflow-y: auto; -webkit-overflow-scrolling: touch; touch-action: "
                 "pan-y; overscroll-behavior: contain; outline: none;")},
          rows.empty() ? empty_state(props) : list(s, *shown, span, props)),
      target ? confirmation(s, *target, s.error.read()) : veltra::empty());
}

}  // namespace tavik::archive_views
