/*
 * Chooses how an attachment is drawn, first by whether ticket_attachment_address yields an
 * address, then by kind or MIME type. Pictures and file chips open the file viewer on a click,
 * while videos play in place. Pending entries take another path: they have no delivered address
 * yet, so they show a local preview or just the name, with the upload status below. Both entry
 * kinds can share ticket_meta_line for sender and time.
 */
#include "src/ui/settings/support_tickets/ticket_attachment_views.h"
#include "src/ui/state/device_time/device_time.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/chat_messages_api/media_blob_url.h"
#include "src/ui/chat_view/av1_fallback_video/av1_fallback_video.h"
#include "src/ui/file_viewer/file_viewer_request.h"
#include "src/ui/media_upload/attachment_texts.h"
#include "src/ui/settings/support_tickets/ticket_attachments.h"
#include "src/ui/settings/support_tickets/ticket_order.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/vdom/html.h"

namespace tavik::support_tickets {

namespace {

using veltra::Element;

constexpr const char* kPicture =
    "max-width: 260px; max-height: 320px; width: auto; height: auto; object-fit: contain; align-self: "
    "flex-start; border-radius: 10px; display: block; cursor: pointer;";
constexpr const char* kPreview =
    "max-width: 260px; max-height: 320px; width: auto; height: auto; object-fit: contain; margin-top: 6px; "
    "border-radius: 10px; display: block;";
constexpr const char* kVideo = "max-width: 280px; max-height: 360px; border-radius: 10px; display: block;";
constexpr const char* kChip =
    "display: inline-flex; align-items: center; gap: 10px; padding: 10px 12px; border-radius: 10px; border: "
    "0.5px solid var(--tc-separator); background: var(--tc-bg-secondary); max-width: 280px; cursor: pointer;";

// Either sign is enough, so an attachment with an empty kind is still recognised by its MIME type.
bool is_image(const wire::TicketAttachment& a) {
  return a.kind() == "image" || a.mime().starts_with("image/");
}
bool is_video(const wire::TicketAttachment& a) {
  return a.kind() == "video" || a.mime().starts_with("video/");
}

// Opens the viewer on the checked network address; an attachment without
// one opens nothing.
veltra::html::Attr open_action(std::optional<std::string> address, std::string mime, std::string label) {
  // The strings are moved into the handler because the click comes after the render that built it
  // has returned.
  return veltra::html::on_click(
      [address = std::move(address), mime = std::move(mime), label = std::move(label)] {
        if (address) file_viewer::open_file_viewer(*address, mime, label);
      });
}

// Serves both as the ordinary view of a file and as the fallback when there is no address; in that
// case the chip looks the same but its click does nothing.
Element file_chip(const wire::TicketAttachment& a, std::optional<std::string> address, std::string label) {
  using namespace veltra::html;
  const std::string size = media_upload::byte_size_text(a.size());
  return div({attr("data-ticket-attachment", "file"), style(kChip),
              open_action(std::move(address), a.mime(), label)},
             span({style("font-size: 22px; flex-shrink: 0;")}, "\U0001F4CE"),
             div({style("min-width: 0;")},
                 div({class_("tc-nowrap-ellipsis"),
                      style("font-size: 14px; font-weight: 600; color: var(--tc-text-primary);")},
                     std::move(label)),
                 div({style("font-size: 12px; color: var(--tc-text-secondary);")}, size)));
}

}  // namespace

// `at_ms` is turned into text with the device's time zone offset, which is read as a signal so
// that the line follows a change of zone.
Element ticket_meta_line(std::string label, std::int64_t at_ms) {
  using namespace veltra::html;
  return div(
      {style("display: flex; align-items: baseline; gap: 7px; color: var(--tc-text-secondary); font-size: "
             "11px;")},
      span({attr("data-ticket-sender", ""),
            style("color: var(--tc-text-primary); font-size: 13px; font-weight: 600;")},
           std::move(label)),
      span(ticket_timestamp_text(at_ms, device_time::DEVICE_TZ_OFFSET_MINUTES.read())));
}

// The view must use this result and not attachment.url() directly, since only here is the URL
// checked against the content hash.
std::optional<std::string> ticket_attachment_address(const wire::TicketAttachment& attachment) {
  return api::media_blob_url(attachment.url(), attachment.content_hash());
}

Element TicketAttachmentView(const TicketAttachmentViewProps& props) {
  using namespace veltra::html;
  const wire::TicketAttachment& a = props.attachment;
  std::string label = media_upload::attachment_kind_label(a.name(), a.mime());
  std::optional<std::string> address = ticket_attachment_address(a);
  // This comes before the type checks, so a picture or video without an address never reaches an
  // img or video element. Past this point `address` holds a value.
  if (!address) return file_chip(a, std::nullopt, std::move(label));
  // Pictures are tested before videos, so kind "image" with MIME type "video/mp4" is drawn as a
  // picture.
  if (is_image(a)) {
    // The source may be a local copy, so the blob address is kept beside it and is also what the
    // viewer gets.
    return img({attr("data-ticket-attachment", "image"), src(media_cache::media_cached_src(*address)),
                alt(label), attr("loading", "lazy"), attr("decoding", "async"),
                attr("data-app-orig", *address), style(kPicture), open_action(*address, a.mime(), label)});
  }
  if (is_video(a)) {
    // Only the exact type "video/av1" goes to the fallback player; other videos use the browser's
    // own.
    if (a.mime() == "video/av1") {
      return div({attr("data-ticket-attachment", "av1")},
                 veltra::component(chat_view::av1_fallback_video::Av1FallbackVideo,
                                   chat_view::av1_fallback_video::Av1FallbackVideoProps{*address, a.name()}));
    }
    // There is no open action here, as the player's controls need the clicks. Only metadata is
    // preloaded, so a long thread does not fetch every video in full.
    return video({attr("data-ticket-attachment", "video"), src(media_cache::media_cached_src(*address)),
                  bool_attr("controls", true), bool_attr("playsinline", true), attr("preload", "metadata"),
                  style(kVideo)});
  }
  return file_chip(a, std::move(address), std::move(label));
}

Element PendingTicketAttachmentView(const PendingTicketAttachmentViewProps& props) {
  using namespace veltra::html;
  const PendingTicketAttachment& entry = props.entry;
  // All three conditions must hold: an image type, a preview URL, and the "blob:" scheme, which
  // means an object made in this page. An image without such a URL shows its name instead.
  const bool preview =
      entry.mime.starts_with("image/") && entry.preview_url && entry.preview_url->starts_with("blob:");
  Element shown =
      preview ? img({attr("data-ticket-pending-preview", ""), src(*entry.preview_url), alt(entry.name),
                     attr("decoding", "async"), style(kPreview)})
              : div({style("margin-top: 6px; color: var(--tc-text-primary); font-size: 14px;")}, entry.name);
  // An entry whose status is empty falls back to the kWaitingForConnection text.
  return div(
      {attr("data-ticket-pending", entry.id), style("display: block; width: 100%; margin-bottom: 10px;")},
      div({style("min-width: 0; flex: 1;")}, ticket_meta_line(props.own_label, entry.staged_at_ms),
          std::move(shown),
          div({attr("data-ticket-pending-status", ""),
               style("margin-top: 3px; color: var(--tc-text-secondary); font-size: 11px;")},
              "\u25F7 " + entry.status.value_or(std::string(kWaitingForConnection)))));
}

}  // namespace tavik::support_tickets
