/*
 * Builds the appeal part of a notice from its appeal status: a line of text, a button, or both.
 * The callback moves into the one button that is built; with a pending appeal there is no button
 * and it is dropped unused.
 */
#include "src/ui/boot_modals/appeal_section.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/boot_modals/modal_frame.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "veltra/vdom/html.h"

namespace tavik::boot_modals {

using moderation_until::format_ban_date;

veltra::Element appeal_section(const ui_flags::AppealStatus& status, const AppealSectionLook& look,
                               std::function<void()> on_appeal) {
  using namespace veltra::html;
  using Kind = ui_flags::AppealStatus::Kind;
  const std::string row = fmt::format("margin: 0 0 14px 0; text-align: {};", look.align);
  constexpr std::string_view kLine = "font-size: 13px; font-weight: 600; margin: 0 0 14px 0;";
  // There is no default case, so a compiler can warn about a new kind; an unhandled one would get
  // the first-appeal button.
  switch (status.kind) {
    case Kind::Pending:
      return p({style(kLine)}, "Your appeal is under review.");
    case Kind::Rejected: {
      // When no date can be made from the time, the sentence goes without one.
      const auto decided = format_ban_date(status.decided_at_ms);
      std::string line = decided ? fmt::format("Your appeal was rejected on {}.", *decided)
                                 : std::string("Your appeal was rejected.");
      return div({}, p({style(kLine)}, std::move(line)),
                 div({style(row)}, accent_button(look.reappeal_text, std::move(on_appeal))));
    }
    case Kind::NotAppealed:
      break;
  }
  return div({style(row)}, accent_button(look.appeal_text, std::move(on_appeal)));
}

}  // namespace tavik::boot_modals
