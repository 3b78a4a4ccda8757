/*
 * Builds four rows of three buttons that all share one click handler and differ in their data-key
 * and label. The handler edits the caller's text signal directly, and the pad keeps no state of
 * its own. It does not report a complete PIN either: the caller has to watch the signal for that.
 */
#include "src/ui/app/pin_gate/overlays/pin_pad.h"

#include <array>
#include <string_view>
#include <utility>

#include "veltra/vdom/html.h"

namespace tavik::pin_gate {
namespace {

using namespace veltra::html;

constexpr std::string_view kPadStyle =
    "display: flex; flex-direction: column; gap: 8px; width: 100%; max-width: 300px; margin: 14px auto 0;";
constexpr std::string_view kRowStyle = "display: flex; gap: 8px;";
constexpr std::string_view kKeyStyle =
    "flex: 1; padding: 16px 0; border-radius: 10px; background: var(--tc-input-bg); border: 1px solid "
    "var(--tc-separator); color: var(--tc-text-primary); font-size: 20px; font-weight: 600; cursor: pointer; "
    "font-family: inherit; -webkit-appearance: none; appearance: none; user-select: none; text-align: "
    "center;";

// The key's text selects the action: "clear" and "back" are special, and anything else is appended
// as it stands. The limit tests only the length before the append, so a digit key must be a single
// character for the text to stay within kPinLength.
veltra::Element key_button(std::string data_key, std::string label, veltra::Signal<std::string> entry) {
  return button(
      {type("button"), style(std::string(kKeyStyle)), attr("data-key", data_key), on_click([data_key, entry] {
         if (data_key == "clear") {
           entry.set("");
         } else if (data_key == "back") {
           // Drops one byte, which is a whole character as long as the text holds only the digits
           // typed here. An empty text stays empty, and the size is not taken below zero.
           entry.update(
               [](const std::string& text) { return text.empty() ? text : text.substr(0, text.size() - 1); });
         } else {
           // At five characters a digit still fits and makes six. At six the test 6 < 6 fails and
           // the press changes nothing.
           entry.update(
               [&](const std::string& text) { return text.size() < kPinLength ? text + data_key : text; });
         }
       })},
      std::move(label));
}

}  // namespace

veltra::Element PinPad(const PinPadProps& props) {
  // For a digit, the same character is both the data-key that gets appended and the label on the
  // button.
  auto digit = [&](char c) { return key_button(std::string(1, c), std::string(1, c), props.entry); };
  return div({style(std::string(kPadStyle))},
             div({style(std::string(kRowStyle))}, digit('1'), digit('2'), digit('3')),
             div({style(std::string(kRowStyle))}, digit('4'), digit('5'), digit('6')),
             div({style(std::string(kRowStyle))}, digit('7'), digit('8'), digit('9')),
             div({style(std::string(kRowStyle))}, key_button("clear", "Clear all", props.entry), digit('0'),
                 key_button("back", "\u232b", props.entry)));
}

}  // namespace tavik::pin_gate
