/*
 * Turns the stored messages of one archived chat into a flat list of keyed elements, one row per
 * drawn message with a day separator row ahead of some. The exported function picks the positions
 * to draw, either from a given list of matches or from the start of the chat, and sends each
 * through one lambda. That lambda asks small pure helpers about the message and its stored
 * predecessor, then hands their answers to the row builder. Nothing is kept between calls, so the
 * result depends on the chat and the rules alone.
 */
#include "src/ui/archives/archive_views/archive_messages.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "src/models/utf8.h"
#include "src/ui/archives/archive_labels.h"
#include "src/ui/components/avatar/avatar.h"
#include "veltra/vdom/html.h"

namespace tavik::archive_views {

namespace {

using archives::ArchiveMessage;
using namespace veltra::html;

enum class Kind { Own, Other, System };

// Holds views, not strings: each value is a literal, so a look may outlive the call that made it.
// A value built at run time would dangle here.
struct KindLook {
  std::string_view align;
  std::string_view max_width;
  std::string_view background;
  std::string_view color;
};

KindLook look_of(Kind kind) {
  switch (kind) {
    case Kind::Own:
      return {"flex-end", "78%", "var(--tc-accent-fill)", "white"};
    case Kind::Other:
      return {"flex-start", "78%", "var(--tc-bubble-incoming)", "var(--tc-text-primary)"};
    case Kind::System:
      return {"center", "100%", "var(--tc-bg-primary)", "var(--tc-text-secondary)"};
  }
  // Reached only by a value outside the three enumerators; its views are all empty.
  return {};
}

// The system flag is tested first, so a system message stays one even when its sender equals the
// current user. Names are compared exactly, case included.
Kind kind_of(const ArchiveMessage& message, const std::string& current_user) {
  if (message.is_system) return Kind::System;
  return message.sender == current_user ? Kind::Own : Kind::Other;
}

// 86,399 gives day 0 and 86,400 gives day 1. The reader's time zone plays no part.
std::int64_t utc_day(std::int64_t seconds) { return seconds / 86400; }

bool separator_before(const std::vector<ArchiveMessage>& messages, std::size_t i) {
  const ArchiveMessage& message = messages[i];
  // The first message has no predecessor to compare with, so a known time is enough to give it a
  // separator.
  if (i == 0) return message.timestamp >= 1;
  const ArchiveMessage& previous = messages[i - 1];
  // A timestamp of 0 counts as unknown, and an unknown time on either side gives no separator. The
  // comparison is with the direct predecessor only: for days 5, unknown, 6 neither later message
  // gets one.
  return previous.timestamp != 0 && message.timestamp != 0 &&
         utc_day(previous.timestamp) != utc_day(message.timestamp);
}

// Never true where a separator is due: that needs two known times on different days, while this
// needs the same day or an unknown time. A system message ends a run, so the next message from the
// same sender starts afresh.
bool continues(const std::vector<ArchiveMessage>& messages, std::size_t i) {
  if (i == 0) return false;
  const ArchiveMessage& message = messages[i];
  const ArchiveMessage& previous = messages[i - 1];
  if (previous.is_system || message.is_system || previous.sender != message.sender) return false;
  return previous.timestamp == 0 || message.timestamp == 0 ||
         utc_day(previous.timestamp) == utc_day(message.timestamp);
}

veltra::Element day_separator(const ArchiveMessage& message) {
  constexpr std::string_view kRule = "flex: 1; height: 1px; background: var(--tc-separator);";
  // The "day-" prefix keeps this key apart from that of the message with the same id, which sits
  // beside it in the list.
  return div(
      {key(fmt::format("day-{}", message.id)), attr("data-archive-day", std::to_string(message.id)),
       style("display: flex; align-items: center; gap: 10px; padding: 14px 4px 8px;")},
      div({style(std::string(kRule))}),
      span({style("font-size: 11px; font-weight: 700; letter-spacing: 0.5px; text-transform: uppercase; "
                  "color: var(--tc-text-secondary);")},
           archives::archive_day_label(message.timestamp)),
      div({style(std::string(kRule))}));
}

veltra::Element reply_quote(const ArchiveMessage& replied, bool own) {
  const std::string_view border = own ? "rgba(255,255,255,0.6)" : "var(--tc-accent)";
  const std::string_view sender = own ? "rgba(255,255,255,0.85)" : "var(--tc-accent)";
  const std::string_view text = own ? "rgba(255,255,255,0.85)" : "var(--tc-text-secondary)";
  return div(
      {attr("data-archive-quote", "1"),
       style(fmt::format("border-left: 3px solid {}; padding: 4px 8px; margin-bottom: 6px; background: "
                         "rgba(0,0,0,0.18); border-radius: 0 6px 6px 0;",
                         border))},
      div({style(fmt::format("font-size: 11px; font-weight: 700; color: {}; margin-bottom: 2px;", sender))},
          replied.sender),
      div({style(fmt::format("font-size: 12px; color: {}; line-height: 1.3; opacity: 0.85;", text))},
          models::shortened(replied.body, 80)));
}

veltra::Element message_line(const ArchiveMessage& message, Kind kind, bool continuation,
                             std::string_view margin, const ReplyIndex* replies) {
  const KindLook look = look_of(kind);
  const bool own = kind == Kind::Own;
  std::vector<veltra::Element> bubble;
  if (kind == Kind::Other && !continuation) {
    bubble.push_back(
        div({attr("data-archive-sender", "1"),
             style("font-size: 12px; font-weight: 700; color: var(--tc-accent); margin-bottom: 2px;")},
            message.sender));
  }
  // A reply whose target isn't in the index is drawn without a quote, like a message that replies
  // to nothing.
  if (replies && message.reply_to_id) {
    if (auto found = replies->find(*message.reply_to_id); found != replies->end()) {
      bubble.push_back(reply_quote(*found->second, own));
    }
  }
  if (message.media_label) {
    bubble.push_back(div({attr("data-archive-media", "1"),
                          style(fmt::format("display: inline-block; padding: 2px 8px; border-radius: 8px; "
                                            "background: rgba(255,255,255,0.12); color: {}; font-size: 11px; "
                                            "font-weight: 600; margin-bottom: 4px;",
                                            own ? "white" : "var(--tc-text-secondary)"))},
                         "\U0001F4CE " + *message.media_label));
  }
  // The body keeps its line breaks: exports hold messages of several lines.
  if (!message.body.empty())
    bubble.push_back(div({attr("data-archive-body", "1"), style("white-space: pre-wrap;")}, message.body));
  if (!message.time_label.empty()) {
    bubble.push_back(div({style(fmt::format("font-size: 10px; color: {}; margin-top: 4px; text-align: right;",
                                            own ? "rgba(255,255,255,0.7)" : "var(--tc-text-secondary)"))},
                         message.time_label));
  }
  std::vector<veltra::Element> line;
  if (kind == Kind::Other) {
    // A continuation hides its avatar instead of leaving it out: the slot keeps its width, so the
    // bubbles of a run stay aligned.
    line.push_back(div({attr("data-archive-avatar", "1"),
                        style(fmt::format("flex-shrink: 0; line-height: 0; visibility: {};",
                                          continuation ? "hidden" : "visible"))},
                       veltra::component(components::Avatar, components::AvatarProps{.size = 28})));
  }
  line.push_back(
      div({style(fmt::format("max-width: {}; background: {}; color: {}; border-radius: 12px; padding: "
                             "8px 12px; box-shadow: 0 1px 2px rgba(0,0,0,0.18); font-size: 14px; "
                             "line-height: 1.4; word-break: break-word; font-style: {};",
                             look.max_width, look.background, look.color,
                             kind == Kind::System ? "italic" : "normal"))},
          std::move(bubble)));
  return div(
      {key(std::to_string(message.id)), attr("data-archive-message", std::to_string(message.id)),
       style(fmt::format("display: flex; justify-content: {}; align-items: flex-end; gap: 8px; margin-top: "
                         "{}; margin-bottom: 0;",
                         look.align, margin))},
      std::move(line));
}

}  // namespace

std::vector<veltra::Element> archive_message_entries(const archives::ArchiveChat& chat,
                                                     const ArchiveMessageRules& rules) {
  const auto& messages = chat.messages;
  std::vector<veltra::Element> entries;
  // `i` is a position in the whole chat and must be below its size; both loops check that before
  // calling.
  const auto add = [&](std::size_t i, bool separator) {
    const ArchiveMessage& message = messages[i];
    const bool continuation = continues(messages, i);
    if (separator) entries.push_back(day_separator(message));
    // A separator brings its own 8px of padding below, so the message under it adds no margin.
    const std::string_view margin = separator ? "0" : continuation ? "2px" : "10px";
    entries.push_back(
        message_line(message, kind_of(message, chat.current_user), continuation, margin, rules.replies));
  };
  if (rules.shown) {
    // Only the window of the matches is looked at, however many there are.
    entries.reserve(std::min(rules.shown->size(), rules.limit));
    // No separators are added here, so the number of entries equals the number of messages drawn
    // and can be held against the limit. A position beyond the chat's end is skipped without using
    // up any of it.
    for (std::size_t k = 0; k < rules.shown->size() && entries.size() < rules.limit; ++k) {
      if ((*rules.shown)[k] < messages.size()) add((*rules.shown)[k], false);
    }
    return entries;
  }
  // The default limit is the largest size_t, so it must be capped by the message count before
  // reserving. Separators are not counted, and the vector grows for them.
  entries.reserve(std::min(messages.size(), rules.limit));
  // The limit is held against `i`, not the entries, because separators are entries too: a limit of
  // 50 with 3 separators returns 53.
  for (std::size_t i = 0; i < messages.size() && i < rules.limit; ++i) add(i, separator_before(messages, i));
  return entries;
}

}  // namespace tavik::archive_views
