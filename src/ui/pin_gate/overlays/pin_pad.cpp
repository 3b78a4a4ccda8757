/*
 * Builds the keypad from a fixed table of keys and keeps the editing rule in pin_pad_press(),
 * apart from the drawing. A click reads the caller's entry, passes it with the key's label through
 * that function and writes the result back.
 */
#include "src/ui/pin_gate/overlays/pin_pad.h"

#include <array>
#include <string>
#include <vector>

#include "veltra/vdom/html.h"

namespace tavik::pin_gate {

namespace {
constexpr std::string_view kBackspace = "\u232B";
constexpr std::string_view kClearAll = "Clear all";

constexpr std::string_view kColumn =
    "display: flex; flex-direction: column; gap: 8px; width: 100%; max-width: 300px; margin: 14px auto 0;";
constexpr std::string_view kRow = "display: flex; gap: 8px;";
constexpr std::string_view kKey =
    "flex: 1; padding: 16px 0; border-radius: 10px; background: var(--tc-input-bg); border: 1px solid "
    "var(--tc-separator); color: var(--tc-text-primary); font-size: 20px; font-weight: 600; cursor: pointer; "
    "font-family: inherit; -webkit-appearance: none; appearance: none; user-select: none; text-align: "
    "center;";
}  // namespace

// Works on its own copy of the entry and returns it; a key it does not know leaves the text
// unchanged.
std::string pin_pad_press(std::string entry, std::string_view key) {
  if (key == kClearAll) return {};
  if (key == kBackspace) {
    if (!entry.empty()) entry.pop_back();
    return entry;
  }
  // The size test shuts out empty and longer labels before key[0] is read. With five characters a
  // digit is added, with six it is ignored.
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && entry.size() < kPinLength) entry += key[0];
  return entry;
}

veltra::Element PinPad(const PinPadProps& props) {
  using namespace veltra::html;
  static constexpr std::array<std::array<std::string_view, 3>, 4> kRows = {{
      {"1", "2", "3"},
      {"4", "5", "6"},
      {"7", "8", "9"},
      {kClearAll, "0", kBackspace},
  }};
  std::vector<veltra::Element> rows;
  for (const auto& keys : kRows) {
    std::vector<veltra::Element> buttons;
    for (std::string_view key : keys) {
      const std::string_view data_key = key == kClearAll ? "clear" : key == kBackspace ? "back" : key;
      // peek() reads the entry at click time, so each press builds on the one before it, and the
      // pad does not subscribe to the text. Capturing `key` as a view is fine because it points at
      // a string literal.
      buttons.push_back(
          button({type("button"), style(kKey), attr("data-key", std::string(data_key)),
                  on_click([entry = props.entry, key] { entry.set(pin_pad_press(entry.peek(), key)); })},
                 std::string(key)));
    }
    rows.push_back(div({style(kRow)}, std::move(buttons)));
  }
  return div({style(kColumn)}, std::move(rows));
}

}  // namespace tavik::pin_gate
