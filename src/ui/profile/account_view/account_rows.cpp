/*
 * Small builders that turn texts, callbacks and ready elements into styled markup. row() sets the
 * common frame, while the other builders make the pieces that callers pass in through RowParts.
 * Element ids come from a fixed prefix and the row or field name, so "email" gives
 * "account-row-email".
 */
#include "src/ui/profile/account_view/account_rows.h"

#include <utility>

#include <fmt/format.h>

#include "src/ui/components/icons.h"
#include "src/ui/profile/account_view/account_look.h"
#include "veltra/vdom/html.h"

namespace tavik::profile {

using veltra::Element;
using namespace veltra::html;

Element skeleton(int width, int height) {
  return span({attr("data-skeleton", "1"), style(fmt::format(kSkeletonBar, width, height))});
}

Element pill(std::string_view label) {
  return span({style(visibility_pill_style(label))}, std::string(label));
}

Element edit_button(std::string_view row_id, veltra::Callback<> on_edit) {
  // type("button") keeps a click from submitting a surrounding form, which is a button's default.
  return button({id(fmt::format("account-edit-{}", row_id)), type("button"), style(kIconButton),
                 on_click([on_edit] { on_edit(); }),
                 dangerous_inner_html(components::icon(components::Icon::Pen, {.size = 14}))});
}

Element lock_icon() {
  return span(
      {style(kIconButton), dangerous_inner_html(components::icon(components::Icon::Padlock, {.size = 16}))});
}

// Takes the parts by value so that their elements can be moved into the tree. The id, label and
// pill are views, so their text must live until the call returns.
Element row(RowParts parts) {
  return div({id(fmt::format("account-row-{}", parts.id)), style(kRow)},
             div({style(kRowIcon)}, std::move(parts.icon)),
             div({style(kRowMain)},
                 div({style(kRowLabelLine)}, span({style(kRowLabel)}, std::string(parts.label)),
                     pill(parts.pill), std::move(parts.after_label)),
                 std::move(parts.body), div({}, std::move(parts.notes))),
             std::move(parts.trailing));
}

Element save_pill(std::string_view field, veltra::Callback<> on_save) {
  return button({id(fmt::format("account-save-{}", field)), type("button"), style(kSavePill),
                 on_click([on_save] { on_save(); })},
                "\u2713 Save");
}

Element error_line(std::string_view field, const std::string& text) {
  // Callers can therefore place the line without testing for an error first.
  if (text.empty()) return veltra::empty();
  return div({id(fmt::format("account-error-{}", field)), style(kErrorLine)}, text);
}

}  // namespace tavik::profile
