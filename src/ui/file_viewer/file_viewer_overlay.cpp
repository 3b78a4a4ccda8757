/*
 * Draws the viewer panel for the file held in FILE_VIEWER_REQUEST. A render sets up three
 * resources, picks one view from the file's kind flags and hands that view the matching resource's
 * answer. An answer carries the request it was worked out for, and current() turns a mismatch into
 * a null pointer, which the views show as a waiting message. Clicks leave the render by two ways:
 * spawned download tasks, and close_file_viewer, which empties the signal so that the next render
 * draws nothing.
 */
#include "src/ui/file_viewer/file_viewer_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "src/ui/components/icons.h"
#include "src/ui/components/overlay.h"
#include "src/ui/components/palette.h"
#include "src/ui/file_viewer/file_kind.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/file_viewer/pdf_view.h"
#include "src/ui/file_viewer/viewer_tasks.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::file_viewer {

namespace {

using palette::kSeparator;
using palette::kTextPrimary;
using palette::kTextSecondary;

constexpr components::OverlayLook kViewerLook{
    .z_index = 12000, .backdrop = "rgba(0,0,0,0.85)", .padding = "16px", .extra = " flex-direction: column;"};
// Two slots, filled in this order: the border colour and the maximum width, which depends on
// whether the file is a table.
constexpr const char* kPanel =
    "background: #000000; border: 0.5px solid {}; border-radius: 14px; width: 100%; max-width: {}; "
    "max-height: "
    "92vh; display: flex; flex-direction: column; overflow: hidden; box-shadow: 0 16px 48px rgba(0,0,0,0.6);";
constexpr const char* kHeader =
    "display: flex; align-items: center; gap: 10px; padding: 12px 14px; border-bottom: 0.5px solid {};";
constexpr const char* kTitle = "flex: 1; min-width: 0; font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kButton =
    "flex-shrink: 0; width: 34px; height: 34px; border-radius: 8px; cursor: pointer; display: flex; "
    "align-items: center; justify-content: center; color: {}; background: {};";
constexpr const char* kButtonIcon = "width: 18px; height: 18px; display: flex;";
constexpr const char* kBody =
    "flex: 1; min-height: 0; overflow: auto; display: flex; flex-direction: column;";

// The message looks differ only in padding and line height. Each has one colour slot, which
// message() fills, so a look added here needs exactly one slot too.
constexpr const char* kStyleA = "padding: 40px 24px; text-align: center; font-size: 13px; color: {};";
constexpr const char* kStyleB =
    "padding: 40px 24px; text-align: center; font-size: 13px; color: {}; line-height: 1.6;";
constexpr const char* kStyleC = "padding: 24px 16px; text-align: center; font-size: 13px; color: {};";
constexpr const char* kStyleD =
    "padding: 24px 16px; text-align: center; font-size: 13px; color: {}; line-height: 1.5;";

constexpr const char* kImageBox =
    "flex: 1; display: flex; align-items: center; justify-content: center; padding: 12px; min-height: 200px;";
constexpr const char* kImage =
    "max-width: 100%; max-height: 78vh; object-fit: contain; border-radius: 8px; display: block;";
constexpr const char* kFrame = "width: 100%; height: 78vh; border: 0; display: block; background: #fff;";
constexpr const char* kCaption =
    "padding: 4px 16px 10px; font-size: 11px; color: {}; text-transform: uppercase; letter-spacing: 0.5px;";
constexpr const char* kEntryRow =
    "display: flex; align-items: center; gap: 10px; padding: 10px 16px; border-bottom: 0.5px solid {}; "
    "cursor: "
    "pointer;";
constexpr const char* kEntryIcon = "font-size: 16px; flex-shrink: 0;";
constexpr const char* kEntryPath = "flex: 1; min-width: 0; font-size: 13px; color: {};";
constexpr const char* kEntryDownload = "width: 16px; height: 16px; flex-shrink: 0; color: {};";
constexpr const char* kTableBox = "flex: 1; overflow: auto; padding: 12px 14px; max-height: 78vh;";
constexpr const char* kTextBox =
    "flex: 1; overflow: auto; padding: 14px 16px; font-size: 13px; line-height: 1.55; color: {}; "
    "white-space: "
    "pre-wrap; word-break: break-word; max-height: 78vh; font-family: {};";

// A resource's answer, with the request it answers: a run for an earlier
// request is not shown for a later one.
template <typename T>
struct Answer {
  // Empty when the run started with the viewer closed; current() never matches such an answer.
  std::optional<FileViewerRequest> request;
  T value;
};

using MaybeText = std::optional<std::string>;  // none: not applicable

// The request is taken by value, so the coroutine keeps its own copy across the co_await even if
// the signal changes meanwhile. Of the results, no text means the file is not an office file, and
// an empty string means the conversion gave no address.
veltra::Task<Answer<MaybeText>> pdf_url_for(std::optional<FileViewerRequest> request) {
  if (!request || !file_kinds(request->mime, request->name).office) co_return Answer<MaybeText>{request, {}};
  std::string url = co_await convert_to_pdf(request->url, request->name);
  co_return Answer<MaybeText>{request, std::move(url)};
}

veltra::Task<Answer<MaybeText>> doc_text_for(std::optional<FileViewerRequest> request) {
  // A closed viewer and a file that is not text both end up with an empty kind, so the one check
  // below covers both.
  const std::string kind = request ? doc_kind(request->mime, request->name) : std::string();
  if (kind.empty()) co_return Answer<MaybeText>{request, {}};
  std::string text = co_await read_document(request->url, kind);
  co_return Answer<MaybeText>{request, std::move(text)};
}

veltra::Task<Answer<ArchiveListing>> archive_listing_for(std::optional<FileViewerRequest> request) {
  if (!request) co_return Answer<ArchiveListing>{request, {}};
  const FileKinds kinds = file_kinds(request->mime, request->name);
  if (!kinds.zip && !kinds.archive) co_return Answer<ArchiveListing>{request, {}};
  // The flag chooses the reader: true for ZIP, false for the formats that go through libarchive.
  ArchiveListing listing = co_await list_archive_entries(request->url, kinds.zip);
  co_return Answer<ArchiveListing>{request, std::move(listing)};
}

// The resource's value for `request`, or none while its run is under way.
template <typename T>
const T* current(const std::optional<Answer<T>>& answer, const FileViewerRequest& request) {
  // The whole request is compared, not just the URL. When two.zip replaces one.zip, the answer for
  // one.zip may still be held here; it fails this test, so the view shows its waiting message
  // instead of the old entries.
  if (!answer || !answer->request || *answer->request != request) return nullptr;
  // The pointer aims into the answer itself, so it is good only while that answer stays in place.
  // The callers use it within the same render.
  return &answer->value;
}

veltra::Element message(const char* look, std::string_view text) {
  using namespace veltra::html;
  // The look arrives as a run-time pointer, which fmt cannot check at compile time, hence
  // fmt::runtime.
  return div({attr("data-viewer-message", "1"), style(fmt::format(fmt::runtime(look), kTextSecondary))},
             std::string(text));
}

std::string_view bound_kind(std::string_view bound) {
  if (bound.starts_with("blob:")) return "blob";
  if (bound.starts_with("data:")) return "data";
  return "https";
}

veltra::Element image_view(const FileViewerRequest& r) {
  using namespace veltra::html;
  const std::string bound = media_cache::media_cached_src(r.url);
  // The bound address is cut to 48 characters for the log, since a data: address can hold a whole
  // picture.
  veltra::log::logger("file_viewer")
      ->info("[diag-img-render] file_viewer: url={} bound_kind={} bound_prefix={}", r.url, bound_kind(bound),
             std::string_view(bound).substr(0, 48));
  // The picture loads from the bound address, while data-app-orig keeps the network URL beside it.
  return div({style(kImageBox)}, img({attr("data-viewer-view", "image"), src(bound), alt(r.name),
                                      attr("data-app-orig", r.url), style(kImage)}));
}

constexpr const char* kCouldntRender =
    "Couldn't render this document right now. Use the download button above to save it, then open it in your "
    "documents app.";

// The PDF at `url` in our viewer page (pdf_view.h), on its own origin. Only
// an https address goes into the frame.
veltra::Element document_frame(std::string_view url, const FileViewerRequest& r) {
  using namespace veltra::html;
  // An address the PDF page does not take, such as a blob: one, comes back as none and gives the
  // message instead of a frame.
  std::optional<std::string> address = pdf_viewer_address(url);
  if (!address) return message(kStyleB, kCouldntRender);
  return iframe({attr("data-viewer-view", "pdf"), src(std::move(*address)), title(r.name),
                 attr("sandbox", std::string(kPdfFrameSandbox)), style(kFrame)});
}

veltra::Element office_view(const MaybeText* pdf, const FileViewerRequest& r) {
  // Two kinds of absence count as waiting: no answer for this request yet, and an answer without a
  // value. An empty string is different: the conversion has ended without a result.
  if (!pdf || !*pdf) return message(kStyleA, "Rendering document…");
  if ((*pdf)->empty()) return message(kStyleB, kCouldntRender);
  return document_frame(**pdf, r);
}

veltra::Element entry_row(const FileViewerRequest& r, const std::string& entry, bool archive) {
  using namespace veltra::html;
  // The handler runs after this render, so it holds copies of the URL and entry rather than
  // references into the request.
  auto start = [url = r.url, entry, archive] {
    identity::spawn_for_session(download_archive_entry(url, entry, archive));
  };
  return div(
      {key(entry), attr("data-archive-entry", entry), style(fmt::format(kEntryRow, kSeparator)),
       on_click(std::move(start))},
      span({style(kEntryIcon)}, "\U0001F4C4"),
      span({class_("tc-nowrap-ellipsis"), style(fmt::format(kEntryPath, kTextPrimary))}, entry),
      span({style(fmt::format(kEntryDownload, kTextSecondary)),
            dangerous_inner_html(components::icon(components::Icon::Download, {.stroke_width = "1.9"}))}));
}

veltra::Element archive_view(const ArchiveListing* listing, const FileViewerRequest& r, bool archive) {
  using namespace veltra::html;
  if (!listing) return message(kStyleC, "Reading archive…");
  // This test must come before the empty one: a too-large listing has no entries either, and would
  // otherwise be reported as unreadable.
  if (listing->too_large) {
    return message(
        kStyleD,
        "This archive is too large to preview in-app. Use the download button above to save the whole "
        "file.");
  }
  // An empty list stands for an archive without files as well as for a reply that could not be
  // parsed, so the text names several causes.
  if (listing->entries.empty()) {
    return message(
        kStyleD,
        "Couldn't read this archive (empty, password-protected, or an unsupported variant). Use the "
        "download button above to save the whole file.");
  }
  std::vector<veltra::Element> rows;
  for (const std::string& entry : listing->entries) rows.push_back(entry_row(r, entry, archive));
  return div({attr("data-viewer-view", "archive"), style("padding: 8px 0;")},
             div({style(fmt::format(kCaption, kTextSecondary))},
                 fmt::format("{} files — tap to download one", listing->entries.size())),
             div({}, std::move(rows)));
}

bool blank(std::string_view text) {
  // The range from tab to carriage return takes in newline, vertical tab and form feed. Comparing
  // characters directly also works for UTF-8 bytes, which can be negative as char. Empty text
  // counts as blank, since all_of is true for an empty range.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

veltra::Element text_view(const MaybeText* text, const FileKinds& kinds) {
  using namespace veltra::html;
  if (!text || !*text) return message(kStyleA, "Reading document…");
  // Tested before the table branch, so a spreadsheet that yields nothing gets the message and not
  // an empty box.
  if (blank(**text)) {
    return message(
        kStyleB,
        "Couldn't read this document (empty, protected, or an unsupported variant). Use the download "
        "button above to save it.");
  }
  // The reader builds a table file's sheets as escaped markup; every other
  // answer is shown as text.
  if (kinds.table)
    return div({attr("data-viewer-view", "table"), style(kTableBox), dangerous_inner_html(**text)});
  const char* font = kinds.monospace ? "ui-monospace, Menlo, Consolas, monospace" : "inherit";
  // The answer is a text child, so "<b>line</b>" appears with its tags. kTextBox sets pre-wrap,
  // which keeps the file's line breaks.
  return div({attr("data-viewer-view", "text"), style(fmt::format(kTextBox, kTextPrimary, font))}, **text);
}

// Stops the click at the button, so that handlers on the elements around it do not see it. The
// label is only a tooltip; what is drawn is the icon.
veltra::Element header_button(std::string_view label, components::Icon icon, std::string_view stroke_width,
                              std::function<void()> act) {
  using namespace veltra::html;
  return div({title(std::string(label)), attr("role", "button"),
              style(fmt::format(kButton, kTextPrimary, "var(--tc-input-bg)")),
              on_click(std::move(act), Propagation::Stop)},
             span({style(kButtonIcon),
                   dangerous_inner_html(components::icon(icon, {.stroke_width = stroke_width}))}));
}

}  // namespace

veltra::Element FileViewerOverlay() {
  using namespace veltra::html;
  // All three resources are set up before the check for a closed viewer, so every render makes the
  // same hook calls in the same order. Each one reads the signal inside its closure, which is how
  // a new request starts it again.
  auto pdf_url = veltra::use_resource([] { return pdf_url_for(FILE_VIEWER_REQUEST.read()); });
  auto doc_text = veltra::use_resource([] { return doc_text_for(FILE_VIEWER_REQUEST.read()); });
  auto listing = veltra::use_resource([] { return archive_listing_for(FILE_VIEWER_REQUEST.read()); });

  const std::optional<FileViewerRequest>& open = FILE_VIEWER_REQUEST.read();
  if (!open) return veltra::empty();
  // A reference into the signal's value, fine for building this render; anything that runs later
  // takes copies.
  const FileViewerRequest& r = *open;
  const FileKinds kinds = file_kinds(r.mime, r.name);

  veltra::Element view = veltra::empty();
  switch (view_kind(kinds)) {
    case ViewKind::Image:
      view = image_view(r);
      break;
    case ViewKind::Office:
      view = office_view(current(pdf_url.read(), r), r);
      break;
    case ViewKind::Pdf:
      // A plain PDF needs no resource: its own URL goes to the frame at once.
      view = document_frame(r.url, r);
      break;
    case ViewKind::Archive:
      view = archive_view(current(listing.read(), r), r, kinds.archive);
      break;
    case ViewKind::Text:
      view = text_view(current(doc_text.read(), r), kinds);
      break;
    case ViewKind::None:
      view =
          message(kStyleB, "No in-app preview for this file type. Use the download button above to save it.");
      break;
  }

  // Copies again, because the download may start long after this render and work on while another
  // file is opened.
  auto download = [url = r.url, name = r.name] {
    identity::spawn_for_session(download_whole_file(url, name));
  };
  // The width is settled by the file's kind alone, so a table's panel is already wide while its
  // text is still being read.
  return components::overlay(
      {.name = "file-viewer",
       .look = kViewerLook,
       .on_close = [] { close_file_viewer(); },
       .card_style = fmt::format(kPanel, kSeparator, kinds.table ? "96vw" : "560px")},
      {div({style(fmt::format(kHeader, kSeparator))},
           div({class_("tc-nowrap-ellipsis"), attr("data-viewer-title", "1"),
                style(fmt::format(kTitle, kTextPrimary))},
               r.name),
           header_button("Download", components::Icon::Download, "1.9", std::move(download)),
           header_button("Close", components::Icon::Close, "2", [] { close_file_viewer(); })),
       div({style(kBody)}, std::move(view))});
}

}  // namespace tavik::file_viewer
