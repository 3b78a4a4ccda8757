/*
 * Builds and draws the dialog that lists the names a phone number has had in the contact ledger.
 * One function looks the number up and gathers the names with their times, oldest first; the other
 * turns them into elements. The optional signal is the open state: a value shows the dialog, and
 * both close controls set it to none.
 */
#include "src/ui/contacts/contacts_list/name_history.h"

#include <algorithm>
#include <string_view>

#include "src/ui/components/overlay.h"
#include "src/ui/contact_sync/contact_ledger.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/vdom/html.h"

namespace tavik::contacts_list {

using veltra::Element;
using veltra::Signal;

namespace {

constexpr components::OverlayLook kHistoryLook{
    .z_index = 300, .backdrop = "rgba(0,0,0,0.55)", .padding = "0"};

// The day has no leading zero and the clock runs to 24 hours, as in "5 March 2026 09:07".
constexpr std::string_view kDateFormat = "%-d %B %Y %H:%M";

}  // namespace

// The formatter gets whole seconds. The division drops the milliseconds, which a format that ends
// at minutes would not show anyway.
std::string format_ms(std::int64_t ms) { return device_time::format_local_time(ms / 1000, kDateFormat); }

std::optional<HistoryDialog> history_of(const ContactRow& row, std::string shown_name) {
  // Held in a local because the iterator below points into it and must not outlive it.
  const contact_sync::ContactLedgerMap ledger = contact_sync::load_contact_ledger();
  HistoryDialog dialog{.title_name = std::move(shown_name), .entries = {}};
  // The lookup goes through phone_key, not the number as written. A number that is not in the
  // ledger still gives a dialog, just one without entries.
  if (auto it = ledger.entries().find(contact_sync::phone_key(row.phone)); it != ledger.entries().end()) {
    for (const auto& pull : it->second.name_history())
      dialog.entries.push_back({.name = pull.name(), .at_ms = pull.pulled_at_ms()});
  }
  // Oldest first; names with the same time keep the order they have in the ledger.
  std::ranges::stable_sort(dialog.entries, {}, &HistoryEntry::at_ms);
  return dialog;
}

Element history_dialog(const HistoryDialog& d, const Signal<std::optional<HistoryDialog>>& sig) {
  using namespace veltra::html;
  std::vector<Element> lines;
  for (const HistoryEntry& e : d.entries)
    lines.push_back(
        div({class_("contacts-history-line"),
             style("display: flex; justify-content: space-between; padding: 6px 0; font-size: 13px;")},
            span({}, e.name.empty() ? std::string("(no name)") : e.name),
            span({style("color: var(--tc-text-secondary);")}, format_ms(e.at_ms))));
  // Without this line a number with no history would open a dialog with an empty body.
  if (lines.empty())
    lines.push_back(div({style("padding: 12px 0; color: var(--tc-text-secondary); font-size: 13px;")},
                        "No fetch history recorded for this number yet."));
  // Captures the signal by value, because a click comes after this function has returned, when a
  // reference to the parameter might no longer be valid.
  auto close = [sig] { sig.set(std::nullopt); };
  return components::overlay(
      {.name = "contacts-history",
       .look = kHistoryLook,
       .card_style = std::string(
           "background: var(--tc-bg-secondary); border-radius: 12px; padding: 16px; width: 320px;"),
       .backdrop_id = "contacts-history"},
      {div({style("display: flex; justify-content: space-between; font-weight: 700;")},
           span({id("contacts-history-title")}, d.title_name + " — history"),
           span({style("cursor: pointer;"), on_click(close)}, "×")),
       div({}, std::move(lines)),
       button({type("button"), id("contacts-history-close"),
               style("margin-top: 12px; width: 100%; padding: 8px; border: none; border-radius: 8px; "
                     "background: var(--tc-accent-fill); color: white; cursor: pointer;"),
               on_click(close)},
              "Close")});
}

}  // namespace tavik::contacts_list
