/*
 * Builds the body of a message row as an ordered list of slots. Each slot parses its own marker
 * and gives an empty element when there is none, so blocks_below_header returns nine slots in the
 * same order for every message. The forward header is read from the raw text; voice notes,
 * attachments, uploads and calls from the display text; gifted cards, GIFs and stickers from
 * split_text. The reply quote is built apart from that list. It shares own_name_or_you with the
 * gift line, which names the giver.
 */
#include "src/ui/chat_view/message_row/body_blocks.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "src/media/media_classification.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/forward_header.h"
#include "src/ui/body_markers/gif_record.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/body_markers/sticker_record.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/chat_view/message_row/attachment_view.h"
#include "src/ui/chat_view/message_row/body_look.h"
#include "src/ui/chat_view/message_row/call_rows.h"
#include "src/ui/chat_view/message_row/message_text.h"
#include "src/ui/chat_view/message_row/row_look.h"
#include "src/ui/chat_view/message_row/row_taps.h"
#include "src/ui/components/avatar/avatar.h"
#include "src/ui/components/icons.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "src/ui/state/member_names/display_name_in_chat.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

// Fixed colours, for text and grounds that do not follow the theme; the var(--tc-...) values used
// elsewhere do.
constexpr const char* kLight = "#DBDEE1";
constexpr const char* kMuted = "#949BA4";
constexpr const char* kCardDark = "#383A40";

// Styles with {} are templates that fmt::format fills from left to right; those without are used
// as they stand. The arguments at each call must keep the order of the braces, and a literal brace
// in a template would have to be doubled.
constexpr const char* kReplyRow =
    "display: flex; align-items: center; gap: 6px; padding: 2px 0 4px 0; font-size: 12px; color: {}; cursor: "
    "pointer;";
constexpr const char* kReplyBar =
    "width: 2px; align-self: stretch; border-radius: 1px; background: {}; flex-shrink: 0;";
constexpr const char* kReplyAuthor = "font-weight: 600; color: {}; flex-shrink: 0;";
constexpr const char* kReplyText =
    "white-space: nowrap; overflow: hidden; text-overflow: ellipsis; min-width: 0;";
constexpr const char* kForwarded =
    "display: flex; align-items: center; gap: 4px; margin-bottom: 3px; font-size: 11px; font-style: italic; "
    "color: {};";
constexpr const char* kTranscript =
    "margin-top: 4px; font-size: 12.5px; line-height: 1.4; color: {}; font-style: italic; max-width: 240px; "
    "word-break: break-word;";
constexpr const char* kHomeAttachments =
    "display: flex; flex-direction: row; align-items: center; gap: 8px; flex-wrap: wrap;";
constexpr const char* kAttachments = "display: flex; flex-direction: column; gap: 6px;";
constexpr const char* kHomeLeftOver = "font-size: 14px; color: {}; flex: 1; min-width: 0;";
constexpr const char* kPendingPicture =
    "max-width: 256px; max-height: 320px; width: auto; height: auto; object-fit: contain; border-radius: "
    "8px; "
    "display: block;";
constexpr const char* kPendingCard =
    "display: inline-flex; flex-direction: column; align-items: flex-start; gap: 8px; padding: 10px 12px; "
    "border-radius: 10px; border: 0.5px solid {}; background: {}; max-width: 280px;";
constexpr const char* kUploadIcon = "font-size: 22px;";
constexpr const char* kUploadName =
    "font-size: 14px; font-weight: 600; color: {}; white-space: nowrap; overflow: hidden; text-overflow: "
    "ellipsis; max-width: 100%;";
constexpr const char* kPendingStatus = "font-size: 12px; color: {};";
constexpr const char* kFailedCard =
    "display: inline-flex; align-items: center; gap: 10px; padding: 10px 12px; border-radius: 10px; border: "
    "0.5px solid {}; background: {}; max-width: 280px;";
constexpr const char* kFailedIcon = "font-size: 22px; flex-shrink: 0; filter: grayscale(1); opacity: 0.7;";
constexpr const char* kFailedReason = "font-size: 12px; color: #ED4245;";
constexpr const char* kCard =
    "margin-top: 8px; max-width: 320px; border: 1px solid {}; background: #000000; border-radius: 8px; "
    "padding: "
    "10px; display: flex; gap: 10px; align-items: center; cursor: pointer;";
constexpr const char* kCardPictureBox =
    "width: 68px; height: 68px; border-radius: 8px; background: transparent; display: flex; align-items: "
    "center; justify-content: center; flex-shrink: 0;";
constexpr const char* kCardPicture = "max-width: 58px; max-height: 58px;";
constexpr const char* kCardLabel =
    "font-size: 10px; color: {}; font-weight: 800; text-transform: uppercase; margin-bottom: 3px;";
constexpr const char* kCardName =
    "font-size: 14px; line-height: 1.15; color: {}; font-weight: 800; overflow-wrap: anywhere;";
constexpr const char* kCardMeta =
    "display: flex; align-items: center; gap: 6px; margin-top: 6px; flex-wrap: wrap;";
constexpr const char* kRarity =
    "font-size: 10px; color: white; background: {}; border-radius: 999px; padding: 3px 7px; font-weight: "
    "800;";
constexpr const char* kRate = "font-size: 11px; color: var(--tc-accent); font-weight: 800;";
constexpr const char* kCardSource = "font-size: 10px; color: {}; margin-top: 5px;";
constexpr const char* kGiftBlock =
    "margin-top: 8px; max-width: 320px; display: flex; flex-direction: column; gap: 6px;";
constexpr const char* kGiftLine =
    "font-size: 13px; font-weight: 800; color: #4DCA56; overflow: hidden; text-overflow: ellipsis; "
    "white-space: "
    "nowrap;";
// Takes the background first and the border colour second, the reverse of kGifCard, kPendingCard
// and kFailedCard.
constexpr const char* kGiftTrack =
    "height: 8px; background: {}; border-radius: 999px; overflow: hidden; border: 0.5px solid {};";
// The fill has a fixed width of 100%, so the bar under a gift line is always full and measures
// nothing.
constexpr const char* kGiftFill = "height: 100%; width: 100%; background: #4DCA56; border-radius: 999px;";
constexpr const char* kGifCard =
    "margin-top: 8px; max-width: 320px; border: 1px solid {}; background: {}; border-radius: 8px; overflow: "
    "hidden;";
constexpr const char* kGifPicture =
    "width: 100%; max-height: 220px; object-fit: cover; display: block; background: #111;";
constexpr const char* kGifCaption = "padding: 8px 10px;";
constexpr const char* kGifLabel =
    "font-size: 10px; color: {}; font-weight: 800; text-transform: uppercase; margin-bottom: 3px;";
constexpr const char* kGifTitle =
    "font-size: 13px; line-height: 1.2; color: {}; font-weight: 800; overflow-wrap: anywhere;";
constexpr const char* kGifTags = "font-size: 10px; color: {}; margin-top: 4px; overflow-wrap: anywhere;";
constexpr const char* kSticker =
    "margin-top: 8px; width: 156px; border: 1px solid {}; border-radius: 10px; overflow: hidden; background: "
    "{};";
constexpr const char* kStickerArt =
    "height: 112px; background: {}; display: flex; align-items: center; justify-content: center; color: "
    "white; "
    "font-size: 30px; font-weight: 900;";
constexpr const char* kStickerBox = "padding: 8px 9px;";
constexpr const char* kStickerName =
    "font-size: 12px; line-height: 1.2; font-weight: 900; color: {}; text-transform: capitalize; overflow: "
    "hidden; text-overflow: ellipsis; white-space: nowrap;";
constexpr const char* kStickerLabel = "font-size: 10px; color: {}; margin-top: 3px;";

// Names the source chat only when its title is known and the row is not in the home feed;
// otherwise the line reads just "Forwarded". It parses the raw text, not the display text that the
// other slots use.
veltra::Element forwarded_line(const BodyContext& c) {
  using namespace veltra::html;
  const auto header = body_markers::parse_forward_header(c.raw_text);
  if (!header) return veltra::empty();
  const std::optional<std::string> title =
      c.props.is_home_feed ? std::nullopt : chat_list::known_chat_title(header->source_chat);
  return div({attr("data-forwarded", "1"), style(fmt::format(kForwarded, "var(--tc-text-secondary)"))},
             span({style("display: inline-flex;"),
                   dangerous_inner_html(components::icon(components::Icon::Forward, {.size = 12}))}),
             span({}, title ? fmt::format("Forwarded from {}", *title) : std::string("Forwarded")));
}

// Plays the note straight from its own address: with cached false, AudioPlayer neither asks the
// cache for a copy nor holds one. The key can be a fixed word because a body gives at most one
// voice note here. The transcript is drawn under the player, in quotation marks, when the marker
// has one.
veltra::Element voice_player(const BodyContext& c) {
  using namespace veltra::html;
  const auto voice = body_markers::voice_note(c.display.text);
  if (!voice) return veltra::empty();
  return div({attr("data-voice", "1")},
             veltra::component(AudioPlayer,
                               AudioPlayerProps{.url = std::string(voice->address),
                                                .key = "voice",
                                                .name = {},
                                                .attachment = false,
                                                .cached = false},
                               "voice"),
             voice->transcript ? div({attr("data-transcript", "1"),
                                      style(fmt::format(kTranscript, "var(--tc-text-secondary)"))},
                                     fmt::format("\u201C{}\u201D", *voice->transcript))
                               : veltra::empty());
}

// Uses the same two tests as attachment_kind does for Picture and Video, so audio and other files
// do not count. If one side changes, the choice of the compact row and the way its items are drawn
// drift apart.
bool is_picture_or_video(const body_markers::FileAttachment& file) {
  return media::is_image_attachment(file.mime, file.name) || media::is_video_file_name(file.mime, file.name);
}

veltra::Element upload_name(std::string_view name) {
  using namespace veltra::html;
  return span({attr("data-upload-name", "1"), style(fmt::format(kUploadName, "var(--tc-text-primary)"))},
              std::string(name));
}

// Draws an upload that is still waiting. In this marker the last field is the source of a preview
// picture; in a failed marker the same field holds the reason.
veltra::Element pending_media(const BodyContext& c) {
  using namespace veltra::html;
  const auto marker = upload_marker(c.display.text, kPendingMediaOpen);
  if (!marker) return veltra::empty();
  // The preview needs both an image MIME type, matched by a case-sensitive prefix, and a source to
  // show. An image without a source gets the card with icon, name and status instead.
  if (marker->mime.starts_with("image/") && !marker->last.empty()) {
    return img({attr("data-pending-media", "picture"), src(std::string(marker->last)),
                alt(std::string(marker->name)), attr("decoding", "async"), style(kPendingPicture)});
  }
  (void)api::OUTBOX.read();
  // The status comes from the last error that the outbox keeps for this marker's id, so the card's
  // text and title can tell why the upload is still waiting.
  const WaitingLabel label = waiting_label(api::outbox_last_error(marker->id));
  return div({attr("data-pending-media", "card"),
              style(fmt::format(kPendingCard, "var(--tc-separator)", "var(--tc-bg-secondary)"))},
             span({style(kUploadIcon)}, std::string(upload_icon(marker->mime, false))),
             upload_name(marker->name),
             span({attr("data-pending-status", "1"), title(label.title),
                   style(fmt::format(kPendingStatus, "var(--tc-text-secondary)"))},
                  label.text));
}

veltra::Element failed_media(const BodyContext& c) {
  using namespace veltra::html;
  const auto marker = upload_marker(c.display.text, kFailedMediaOpen);
  if (!marker) return veltra::empty();
  // A reason of spaces alone counts as none: "  " gives "upload failed", while " too large " gives
  // "upload failed — too large".
  const std::string_view reason = models::trim_white_space(marker->last);
  return div({attr("data-failed-media", "1"),
              style(fmt::format(kFailedCard, "var(--tc-separator)", "var(--tc-bg-secondary)"))},
             span({style(kFailedIcon)}, std::string(upload_icon(marker->mime, true))),
             div({style("display: flex; flex-direction: column; gap: 2px; min-width: 0;")},
                 upload_name(marker->name),
                 span({attr("data-failed-reason", "1"), style(kFailedReason)},
                      reason.empty() ? std::string("upload failed")
                                     : fmt::format("upload failed \u2014 {}", reason))));
}

// The card of a gift line, from the catalogue as it is kept between renders
// (parsed again only when the holdings change).
std::optional<brainrot_catalog::BrainrotCatalogEntry> held_card(std::string_view name) {
  const auto cards = economy::cached_cards_with_ownership();
  // The name must match exactly, letter case included, and the first match wins.
  const auto found =
      std::find_if(cards->begin(), cards->end(), [&](const auto& card) { return card.name == name; });
  if (found == cards->end()) return std::nullopt;
  // The entry is copied out, as the pointer to the list is let go when the function returns.
  return *found;
}

// Draws a gifted card in up to two parts. A name that the catalogue does not hold draws nothing,
// not even the gift line; a card without a receiver in the marker draws the card alone.
veltra::Element card_blocks(const BodyContext& c) {
  using namespace veltra::html;
  const auto name = body_markers::gifted_card_name(c.display.split_text);
  if (!name) return veltra::empty();
  const auto card = held_card(*name);
  if (!card) return veltra::empty();
  const RowHandles& h = c.props.handles;
  // The handler runs long after this render, so it captures copies of the handles and of the entry
  // rather than references to locals. It shows the card and also clears the selected message and
  // closes the attach menu and the popup, so that none of them stays open with it.
  auto show = [h, entry = *card] {
    h.shown_card.set(entry);
    h.selected_message.set(kNoSelectedMessage);
    h.attach_menu_open.set(false);
    h.brainrot_popup_open.set(false);
  };
  // The click is stopped at the card; otherwise it would go on to the elements around it and their
  // handlers would run as well.
  veltra::Element block = div(
      {attr("data-card", "1"), style(fmt::format(kCard, "var(--tc-separator)")),
       on_click(std::move(show), Propagation::Stop)},
      div({style(kCardPictureBox)},
          img({src(std::string(card->sprite_url)), alt(std::string(card->name)), attr("loading", "eager"),
               attr("decoding", "sync"), style(kCardPicture)})),
      div({style("min-width: 0;")}, div({style(fmt::format(kCardLabel, kMuted))}, "Gifted Brainrot"),
          div({attr("data-card-name", "1"), style(fmt::format(kCardName, kLight))}, std::string(card->name)),
          div({style(kCardMeta)},
              card->badge.empty()
                  ? veltra::empty()
                  : span({style(fmt::format(kRarity, card->colour))}, std::string(card->badge)),
              span({style(kRate)}, brainrot_catalog::format_gold_per_hour(card->gold_per_hour))),
          div({style(fmt::format(kCardSource, kMuted))}, fmt::format("Source: {}", card->acquisition))));
  const auto receiver = body_markers::extract_marker_field(c.display.split_text, *name);
  if (!receiver) return block;
  // An outgoing gift is named after the own account, or after the inspected one while an
  // inspection runs; an incoming one after whoever wrote the line.
  const std::string giver = c.message.is_outgoing() ? own_name_or_you() : body_writer_name(c);
  // The fragment joins the card and the gift line into one element, so that together they still
  // fill a single slot.
  return veltra::fragment(
      {std::move(block),
       div({attr("data-gift", "1"), style(kGiftBlock)},
           div({attr("data-gift-line", "1"), style(kGiftLine)},
               fmt::format("{} give to {} {}", giver, *receiver, card->name)),
           div({style(fmt::format(kGiftTrack, "var(--tc-bg-secondary)", "var(--tc-separator)"))},
               div({style(kGiftFill)})))});
}

veltra::Element gif_card(const BodyContext& c) {
  using namespace veltra::html;
  const auto gif = body_markers::parse_gif_record(c.display.split_text);
  if (!gif) return veltra::empty();
  // The title is trimmed only for the test: a blank one becomes "GIF", any other is shown as it
  // was written. The same text serves as the picture's alt text.
  const std::string_view title_text = models::trim_white_space(gif->title).empty() ? "GIF" : gif->title;
  // A click on the card does no more than clear the selected message, and goes no further up the
  // page.
  return div(
      {attr("data-gif", "1"), style(fmt::format(kGifCard, "var(--tc-separator)", kCardDark)),
       on_click([selected = c.props.handles.selected_message] { selected.set(kNoSelectedMessage); },
                Propagation::Stop)},
      img({src(media_cache::media_cached_src(gif->address)), alt(std::string(title_text)),
           attr("loading", "lazy"), attr("decoding", "async"), style(kGifPicture)}),
      div({style(kGifCaption)}, div({style(fmt::format(kGifLabel, kMuted))}, "GIF"),
          div({attr("data-gif-title", "1"), style(fmt::format(kGifTitle, kLight))}, std::string(title_text)),
          div({attr("data-gif-tags", "1"), style(fmt::format(kGifTags, kMuted))},
              body_markers::tags_label(body_markers::gif_tags(gif->tags)))));
}

// The art is a coloured field with the initials made from the sticker's name, not a picture. A
// colour that fails the test is replaced by kCardDark, so the sticker is still drawn.
veltra::Element sticker_card(const BodyContext& c) {
  using namespace veltra::html;
  const auto sticker = body_markers::parse_sticker_record(c.display.split_text);
  if (!sticker) return veltra::empty();
  // A colour that is not plainly one never reaches the style.
  const std::string_view colour =
      body_markers::is_plain_css_colour(sticker->colour) ? sticker->colour : kCardDark;
  return div({attr("data-sticker", "1"), style(fmt::format(kSticker, "var(--tc-separator)", kCardDark))},
             div({attr("data-sticker-art", "1"), style(fmt::format(kStickerArt, colour))},
                 body_markers::sticker_initials(sticker->name)),
             div({style(kStickerBox)},
                 div({attr("data-sticker-name", "1"), style(fmt::format(kStickerName, kLight))},
                     body_markers::sticker_title(sticker->name)),
                 div({style(fmt::format(kStickerLabel, kMuted))}, "Sticker")));
}

// The text slot: nothing for a blank text or a body that is one media marker
// (the slots above draw those); else the block holding the live text.
veltra::Element message_text_block(const BodyContext& c, std::string_view text) {
  using namespace veltra::html;
  // pre-wrap keeps the writer's line breaks and runs of spaces; overflow-wrap lets a long word or
  // link break instead of widening the row.
  constexpr const char* kBody =
      "font-size: 15px; line-height: 1.375; color: var(--tc-text-primary); white-space: pre-wrap; "
      "overflow-wrap: anywhere;";
  if (models::trim_white_space(text).empty() || is_media_marker_text(text)) return veltra::empty();
  // A right-to-left text runs from the right, whatever the page's direction.
  return div({attr("data-body", "1"), attr("dir", "auto"), style(kBody)},
             veltra::component(MessageText, {c.message.id(), std::string(text), c.props.handles.open_chat}));
}

}  // namespace

std::string own_name_or_you() {
  // While an account is inspected, its rows are the "own" ones: named by
  // its display name (from its loaded record, else its cached profile, asked
  // for once when none is cached), its user name only while none is known.
  if (const auto inspection = le_mode::current_le_inspection()) {
    // The loaded record is asked first. Its name is trimmed only to see whether it is blank and is
    // returned as stored, while the cached profile's name below is returned trimmed.
    if (const auto& account = le_inspect_data::LE_INSPECT_ACCOUNT.read();
        account && !models::trim_white_space(account->display_name()).empty())
      return account->display_name();
    const std::string_view target = models::trim_white_space(inspection->target_tavikaccountid());
    if (!target.empty()) {
      // A cached profile with a blank name does not lead to a request: the lookup goes on to the
      // user name. Only a profile missing from the cache is asked for.
      if (const auto profile = api::cached_profile(target)) {
        if (!models::trim_white_space(profile->display_name()).empty())
          return models::trimmed(profile->display_name());
      } else {
        // This call does not wait for the profile. It goes on to the user name, and the profile
        // can name the account only in a later call.
        api::request_profile_by_id(target);
      }
    }
    // An inspection with no usable name at all falls through to the own profile's name below.
    if (!models::trim_white_space(inspection->target_username()).empty())
      return inspection->target_username();
  }
  return profile::display_name_or_you();
}

// In the home feed an incoming line may carry its own writer, who goes before the row's sender.
// When none is found, and in any other chat, the sender's name is used.
std::string body_writer_name(const BodyContext& c) {
  if (c.props.is_home_feed && !c.message.is_outgoing()) {
    if (auto writer = home_line_writer(c.message)) return *writer;
  }
  return std::string(c.sender_name);
}

veltra::Element reply_preview(const BodyContext& c) {
  using namespace veltra::html;
  const wire::ChatMessage& m = c.message;
  if (!m.has_reply_to()) return veltra::empty();
  // The name for a quote that does not give its author: an outgoing reply is taken to answer the
  // chat's other side, an incoming one to answer you. In a chat titled "Ann", your reply falls
  // back to "Ann" and hers to your own name.
  const std::string fallback = m.is_outgoing() ? c.props.chat_title : own_name_or_you();
  // The fallback is passed in and then compared with the result, which is how the code below knows
  // that the author is already a display name and must not be looked up as a user name.
  const ReplyQuote quote = reply_quote(m.reply_to(), fallback);
  // The quote names its author by user name; the person's name reads better.
  const std::string author = quote.author == fallback
                                 ? quote.author
                                 : member_names::display_name_for_handle(c.props.group_id, quote.author);
  const std::string primary = "var(--tc-text-primary)";
  // The avatar is given quote.author while the text shows the looked-up name, so the two can be
  // made from different names.
  return div({attr("data-reply", "1"), style(fmt::format(kReplyRow, "var(--tc-text-secondary)"))},
             div({style(fmt::format(kReplyBar, primary))}),
             veltra::component(components::Avatar, components::AvatarProps{.name = quote.author, .size = 16}),
             span({attr("data-reply-author", "1"), style(fmt::format(kReplyAuthor, primary))}, author),
             span({attr("data-reply-text", "1"), style(kReplyText)}, quote.text));
}

// The order of the pushes is the order on screen. Each step pushes exactly one element, empty or
// not; skipping a push would move all later slots up by one.
std::vector<veltra::Element> blocks_below_header(const BodyContext& c) {
  using namespace veltra::html;
  std::vector<veltra::Element> blocks;
  blocks.push_back(forwarded_line(c));
  blocks.push_back(voice_player(c));

  // Splits the display text into its attachments and the text left over once their markers are
  // taken out.
  const body_markers::MessageParts parts = body_markers::parse_message_markers(c.display.text);
  // One picture or video is enough. A home-feed message with a photo and a PDF becomes a compact
  // row in which the PDF is still a chip; one with only a PDF keeps the ordinary column.
  const bool home_row = c.props.is_home_feed &&
                        std::any_of(parts.attachments.begin(), parts.attachments.end(), is_picture_or_video);
  if (parts.attachments.empty()) {
    blocks.push_back(veltra::empty());
  } else {
    std::vector<veltra::Element> views;
    // A home-feed row of pictures and videos is compact: videos show as tiles.
    for (std::size_t i = 0; i < parts.attachments.size(); ++i)
      views.push_back(attachment_view(home_row, i, parts.attachments[i]));
    // The left-over text stands beside the pictures, cut to one line. The text slot further down
    // is given an empty view in this case, or the same words would show twice.
    if (home_row && !parts.text.empty()) {
      views.push_back(span({class_("tc-nowrap-ellipsis"), attr("data-body-inline", "1"),
                            style(fmt::format(kHomeLeftOver, kLight))},
                           parts.text));
    }
    // The data-attachments value and the style are chosen by the same flag and must stay in step:
    // "row" wraps sideways, "column" stacks.
    blocks.push_back(div({attr("data-attachments", home_row ? "row" : "column"),
                          style(home_row ? kHomeAttachments : kAttachments)},
                         std::move(views)));
  }
  blocks.push_back(pending_media(c));
  blocks.push_back(failed_media(c));

  // A call record takes the place of the text in the same slot. It is parsed from the whole
  // display text, not from the left-over part, and goes first, so its raw record is not also drawn
  // as text.
  if (const auto call = calls::parse_call_record_body(c.display.text)) {
    blocks.push_back(call_row(c, *call));
  } else {
    // The view points into parts, which lives until this function returns; message_text_block
    // copies the text into the component's props, so nothing drawn later depends on it.
    blocks.push_back(message_text_block(c, home_row ? std::string_view() : std::string_view(parts.text)));
  }
  blocks.push_back(card_blocks(c));
  blocks.push_back(gif_card(c));
  blocks.push_back(sticker_card(c));
  return blocks;
}

}  // namespace tavik::chat_view::message_row
