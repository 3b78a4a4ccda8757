/*
 * Turns the text of one message into elements, choosing between nothing, a map card and a block of
 * text runs. The text is first parsed for markers and trimmed, and the result decides the branch.
 * The text block caps combining marks, cuts the text to the number of characters held in a signal,
 * splits that part into ranges and draws each range by its kind. A tapped mention is resolved from
 * local data first and from the service if that fails, and the chat found is written into the
 * open-chat signal passed in by the parent.
 */
#include "src/ui/chat_view/message_row/message_text.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "config/app_config.h"
#include "src/models/account_number.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/display_text.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/location_marker.h"
#include "src/ui/chat_local/dm_chat_ids.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_view/message_row/body_look.h"
#include "src/ui/chat_view/message_row/bounded_text.h"
#include "src/ui/components/icons.h"
#include "src/ui/link_embeds/classify_message_link.h"
#include "src/ui/link_embeds/maps_addresses.h"
#include "src/ui/link_embeds/text_ranges.h"
#include "src/ui/link_embeds/view/link_embed.h"
#include "src/ui/link_embeds/view/open_link.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/toast/toast.h"
#include "veltra/logging.h"
#include "veltra/task.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {

namespace {

// Takes the border colour, then the background. The relative position is what anchors the
// absolutely placed pin button to the card's corner, and the hidden overflow cuts the map to the
// rounded corners.
constexpr const char* kCard =
    "border-radius: 10px; overflow: hidden; border: 0.5px solid {}; max-width: 280px; background: {}; "
    "position: relative;";
constexpr const char* kCardMap = "width: 280px; height: 150px; border: 0; display: block;";
constexpr const char* kCardPin =
    "position: absolute; top: 8px; right: 8px; width: 30px; height: 30px; border-radius: 50%; background: "
    "rgba(0,0,0,0.62); cursor: pointer; display: flex; align-items: center; justify-content: center;";
constexpr const char* kCardTitle = "font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kCardCoordinates = "font-size: 12px; color: {}; margin-top: 2px;";
constexpr const char* kCardLink =
    "font-size: 12px; color: {}; text-decoration: none; display: inline-block; margin-top: 5px;";
constexpr const char* kMention =
    "color: {}; cursor: pointer; text-decoration: underline; text-underline-offset: 2px;";
constexpr const char* kTextBlock =
    "font-size: 15px; color: {}; line-height: 1.4; white-space: pre-wrap; word-break: break-word; "
    "font-style: "
    "{};";

veltra::Element location_card(std::uint32_t message_id, const body_markers::LocationMarker& place) {
  using namespace veltra::html;
  const config::MapsService& maps = config::app_config().maps;
  // The message id makes the frame's id unique among rows, so message 11 gets "loc-map-11" and its
  // pin button acts on its own map, even when two messages share the same place.
  const std::string frame_id = fmt::format("loc-map-{}", message_id);
  // Used twice: the iframe carries this address as data-src rather than src, so drawing the card
  // does not itself load a map, and the pin's click handler captures a copy to return the frame to
  // it.
  const std::string embed = link_embeds::maps_place_embed(maps, place.latitude, place.longitude);
  // Fixed to six decimals, so 1.5 shows as 1.500000. The altitude part is added only when the
  // marker has one, which keeps a missing altitude apart from a height of 0.
  std::string coordinates = fmt::format("Lat {:.6f}, Lng {:.6f}", place.latitude, place.longitude);
  if (place.number) coordinates += fmt::format(" \u00B7 Alt {} m", *place.number);
  return div(
      {attr("data-location-card", "1"),
       style(fmt::format(kCard, "var(--tc-separator)", "var(--tc-bg-secondary)"))},
      iframe({id(frame_id), attr("data-src", embed), style(kCardMap),
              attr("referrerpolicy", "strict-origin-when-cross-origin"), title("Location")}),
      div({title("Back to pin"), style(kCardPin),
           dangerous_inner_html(
               components::icon(components::Icon::Crosshair, {.size = 18, .color = "#FFFFFF"})),
           on_click([frame_id, embed] { link_embeds::back_to_pin(frame_id, embed); })}),
      div({style("padding: 8px 10px;")},
          div({style(fmt::format(kCardTitle, "var(--tc-text-primary)"))},
              fmt::format("\U0001F4CD {}", place.label)),
          div({attr("data-coordinates", "1"),
               style(fmt::format(kCardCoordinates, "var(--tc-text-secondary)"))},
              std::move(coordinates)),
          a({href(link_embeds::maps_place_page(maps, place.latitude, place.longitude)), target("_blank"),
             rel("noopener noreferrer"), style(fmt::format(kCardLink, "var(--tc-accent)"))},
            "Open in Google Maps \u2197")));
}

// The shared end of each failed mention tap: the log gets the name and the user gets a toast. The
// open-chat signal is left alone, so a chat that is already open stays open.
void refuse_mention(const std::string& name) {
  veltra::log::logger("chat_view")
      ->warn("mention `{}` has no canonical tavikaccountid; DM open refused", name);
  toast::show_toast(kUnknownMentionText);
}

// A name no cached profile knows yet (its row's profiles still on their way,
// or an account never seen) is asked of the service before the tap is
// refused. A view gone meanwhile ignores the write.
veltra::Task<void> open_mention_from_service(std::string name,
                                             veltra::Signal<std::optional<std::string>> open_chat) {
  // The name and the signal are by-value parameters, so the coroutine keeps its own copies while
  // it waits here, long after the click handler has returned.
  auto found = co_await api::fetch_account_by_slug(name);
  std::optional<std::string> chat;
  // The chat stays unset when the lookup finds nothing, when the returned account id does not
  // parse, or when no direct chat id comes back; these cases share the one refusal below.
  if (found && api::parse_account_id(found->tavikaccountid()))
    chat = chat_local::dm_chat_id_for_peer(found->tavikaccountid());
  if (!chat) {
    refuse_mention(name);
    co_return;
  }
  open_chat.set(std::move(*chat));
}

veltra::Element mention_run(std::size_t i, std::string_view mention,
                            veltra::Signal<std::optional<std::string>> open_chat) {
  using namespace veltra::html;
  // Drops the leading "@", so "@ana" gives "ana". The mention must hold at least that one
  // character, since substr(1) throws on an empty view.
  const std::string name(mention.substr(1));
  // The position in the key keeps two mentions of the same name in one message apart, for instance
  // user-0-ana and user-2-ana.
  return span({key(fmt::format("user-{}-{}", i, name)), style(fmt::format(kMention, "var(--tc-accent)")),
               on_click([name, open_chat] {
                 // Resolved at the tap and not when the row is drawn, so a profile cached in
                 // between is found without asking the service.
                 if (auto chat = mention_chat_id(name)) {
                   open_chat.set(std::move(*chat));
                   return;
                 }
                 // Reached only when the local lookup gave no chat. The service is asked by user
                 // name, so a name that reads as an account key is refused here at once.
                 if (models::account_number_from_key(name)) {
                   refuse_mention(name);  // an account key with no direct chat
                   return;
                 }
                 identity::spawn_for_session(
                     [name, open_chat] { return open_mention_from_service(name, open_chat); });
               })},
              std::string(mention));
}

constexpr const char* kShowMore =
    "display: block; margin-top: 6px; padding: 0; background: none; border: none; font-size: 14px; "
    "font-weight: 600; color: {}; cursor: pointer;";

veltra::Element text_block(const MessageTextProps& p, std::string_view body,
                           veltra::Signal<std::size_t> shown) {
  using namespace veltra::html;
  // Bounded whatever the sender wrote: a few marks on a character, and the
  // text a piece at a time past the service's own limit.
  const std::string bounded = cap_combining_marks(body);
  // A view into bounded, which therefore has to outlive the loop below. The limit counts
  // characters, not bytes, so a cut does not fall inside a multi-byte character.
  const std::string_view visible = models::first_chars(bounded, shown.read());
  std::vector<veltra::Element> runs;
  const auto ranges = link_embeds::detect_text_ranges(visible);
  runs.reserve(ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const link_embeds::TextRange& r = ranges[i];
    switch (r.kind) {
      case link_embeds::TextRangeKind::Plain:
        runs.push_back(span({key(fmt::format("txt-{}", i))}, std::string(r.text)));
        break;
      case link_embeds::TextRangeKind::Mention:
        runs.push_back(mention_run(i, r.text, p.open_chat));
        break;
      case link_embeds::TextRangeKind::Phone:
        runs.push_back(span({key(fmt::format("phone-{}-{}", i, r.text))}, std::string(r.text)));
        break;
      case link_embeds::TextRangeKind::Link:
        runs.push_back(link_embeds::link_embed(p.message_id, i, r.text, r.text,
                                               link_embeds::classify_message_link(r.text)));
        break;
    }
  }
  // The visible part is a prefix of the bounded text, so fewer bytes means something is left to
  // show. A text that fits exactly gets no button.
  if (visible.size() < bounded.size()) {
    runs.push_back(button({key("show-more"), attr("data-app-test", "message-show-more"), type("button"),
                           style(fmt::format(kShowMore, "var(--tc-accent)")),
                           on_click([shown] { shown.set(shown.peek() + kShownCharsPerPiece); })},
                          "Show more"));
  }
  // Tests the whole body and not the visible part, so the look does not depend on how much has
  // been shown.
  const bool deleted = body_markers::is_deleted_placeholder(body);
  return div({attr("data-message-text", "1"),
              style(fmt::format(kTextBlock, deleted ? "#949BA4" : "#DBDEE1", deleted ? "italic" : "normal"))},
             std::move(runs));
}

}  // namespace

std::optional<std::string> mention_chat_id(std::string_view name) {
  std::optional<std::string> account;
  // The account key form is tried first and needs no cached profile. Otherwise the cached
  // profile's account id is used, but only if it parses; a profile without a valid id counts as
  // not found.
  if (models::account_number_from_key(name)) {
    account = std::string(name);
  } else if (auto profile = api::cached_profile_by_name(name);
             profile && api::parse_account_id(profile->tavikaccountid())) {
    account = profile->tavikaccountid();
  }
  if (!account) return std::nullopt;
  return chat_local::dm_chat_id_for_peer(*account);
}

veltra::Element MessageText(const MessageTextProps& p) {
  // Called before the early returns, so each render makes the same hook call whichever branch the
  // text takes.
  const veltra::Signal<std::size_t> shown = veltra::use_signal(kShownCharsPerPiece);
  const body_markers::MessageParts parts = body_markers::parse_message_markers(p.text);
  // A view into parts, used to decide what to draw: with the spaces trimmed, a marker surrounded
  // by blanks is still recognised. The text block is given the untrimmed parts.text.
  const std::string_view body = models::trim_white_space(parts.text);
  if (body.empty()) return veltra::empty();
  if (auto place = body_markers::parse_location_marker(body)) return location_card(p.message_id, *place);
  if (is_media_marker_text(body)) return veltra::empty();
  return text_block(p, parts.text, shown);
}

}  // namespace tavik::chat_view::message_row
