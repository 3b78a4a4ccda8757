#pragma once
// The phone tab's name history of one number: each name its address-book
// entry carried when the book was read, with the time, in a dialog.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/contacts/contacts_list/contacts_rules.h"
#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::contacts_list {

struct HistoryEntry {
  std::string name;
  std::int64_t at_ms = 0;
  bool operator==(const HistoryEntry&) const = default;
};

struct HistoryDialog {
  std::string title_name;
  std::vector<HistoryEntry> entries;
  bool operator==(const HistoryDialog&) const = default;
};

// The names the contact ledger keeps for `row`'s number, oldest first, under
// the title `shown_name`.
std::optional<HistoryDialog> history_of(const ContactRow& row, std::string shown_name);
// The dialog of `d`; its close empties `sig`.
veltra::Element history_dialog(const HistoryDialog& d,
                               const veltra::Signal<std::optional<HistoryDialog>>& sig);

// A time in milliseconds as the tab shows it ("3 March 2026 14:05"), in the
// device's time zone.
std::string format_ms(std::int64_t ms);

}  // namespace tavik::contacts_list
