/*
 * Builds the two completion lists of the composer and wires each row's tap to the text being
 * typed. Both components read their memo, give an empty element when it holds nothing, and
 * otherwise pass their rows to the same wrapper. A tap goes through complete_typed, which looks up
 * the typed word again and hands its length, the sigil and the chosen text to complete_suggestion.
 */
#include "src/ui/chat_view/composer/composer_suggestions.h"

#include <fmt/format.h>

#include <optional>
#include <set>
#include <utility>

#include "src/models/utf8.h"
#include "src/ui/chat_view/composer/composer_handlers.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view {

namespace {

constexpr const char* kList =
    "padding: 4px 0; background: {}; border-top: 0.5px solid {}; max-height: 200px; overflow-y: auto; "
    "flex-shrink: 0;";
constexpr const char* kRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 14px; cursor: pointer; color: {};";
constexpr const char* kLabel = "font-size: 14px; font-weight: 600; color: {};";
constexpr const char* kKey = "font-size: 12px; color: {};";
constexpr const char* kPrimary = "#DBDEE1";
constexpr const char* kSecondary = "#949BA4";

// Completes the word typed after `trigger` with `sigil` and `text`; nothing
// when the text no longer ends with such a word.
void complete_typed(const ComposerState& s, char trigger, std::string_view sigil, const std::string& text) {
  // The text is read at the tap, not at render, so the length always fits what the composer holds
  // now. Without a word after the trigger the tap changes nothing.
  const std::optional<std::string> typed = suggestion_query(s.composer_text.peek(), trigger);
  if (!typed) return;
  // The length is in characters, not bytes: "ét" counts as 2 although it takes 3 bytes in UTF-8.
  complete_suggestion(s, models::char_count(*typed), sigil, text);
}

veltra::Element list(std::string_view test_id, std::vector<veltra::Element> rows) {
  using namespace veltra::html;
  return div({attr("data-app-test", std::string(test_id)),
              style(fmt::format(kList, "var(--tc-input-bg)", "var(--tc-separator)"))},
             std::move(rows));
}

}  // namespace

veltra::Element MentionRows(const MentionRowsProps& p) {
  using namespace veltra::html;
  const std::vector<MentionChoice>& choices = p.choices.read();
  if (choices.empty()) return veltra::empty();
  std::vector<veltra::Element> rows;
  rows.reserve(choices.size());
  // A role and a member may share a key; a row's key stays unique.
  std::set<std::string> keys;
  for (const MentionChoice& choice : choices) {
    std::string row_key = "mention-" + choice.key;
    // rows.size() is the index of the row being built. When the first two choices are both keyed
    // "everyone", they become "mention-everyone" and "mention-everyone-1".
    if (!keys.insert(row_key).second) row_key += fmt::format("-{}", rows.size());
    // The handler copies the state and the key because it runs after the loop's reference is gone.
    // It completes with choice.key, so neither the label nor a suffix added to the row key reaches
    // the text.
    rows.push_back(div({key(std::move(row_key)), style(fmt::format(kRow, kPrimary)),
                        on_click([s = p.state, k = choice.key] { complete_typed(s, '@', "@", k); })},
                       span({style(fmt::format(kLabel, kPrimary))}, choice.label),
                       span({style(fmt::format(kKey, kSecondary))}, "@" + choice.key)));
  }
  return list("mention-suggestions", std::move(rows));
}

veltra::Element ChannelRows(const ChannelRowsProps& p) {
  using namespace veltra::html;
  const std::vector<std::string>& names = p.names.read();
  if (names.empty()) return veltra::empty();
  std::vector<veltra::Element> rows;
  rows.reserve(names.size());
  for (const std::string& name : names) {
    rows.push_back(div({key("chan-" + name), style(fmt::format(kRow, kPrimary)),
                        on_click([s = p.state, name] { complete_typed(s, '#', "#", name); })},
                       span({style(fmt::format(kLabel, kPrimary))}, "#" + name)));
  }
  return list("channel-suggestions", std::move(rows));
}

}  // namespace tavik::chat_view
