/*
 * Builds the row from nested divs: the icon in a fixed box, then a column that takes the remaining
 * width and stacks the label above the value.
 */
#include "src/ui/contact_card/card_rows/contact_info_row.h"

#include <utility>

#include "veltra/vdom/html.h"

namespace tavik::contact_card {

namespace {

constexpr std::string_view kRow =
    "display: flex; align-items: center; gap: 10px; padding: 8px 0; border-bottom: 1px solid "
    "var(--tc-separator);";
// Without flex-shrink: 0 a long value could squeeze the icon below its 20 px.
constexpr std::string_view kIcon = "width: 20px; height: 20px; flex-shrink: 0;";
constexpr std::string_view kText = "flex: 1;";
constexpr std::string_view kLabel =
    "font-size: 11px; font-weight: 600; color: var(--tc-text-secondary); text-transform: uppercase; "
    "letter-spacing: 0.3px;";
constexpr std::string_view kValue = "font-size: 14px; color: var(--tc-text-primary); margin-top: 1px;";

}  // namespace

veltra::Element contact_info_row(std::string icon_svg, std::string label, std::string value) {
  using namespace veltra::html;
  // The label and the value must stay plain children; passed through dangerous_inner_html like the
  // icon, their text would be parsed as markup.
  return div(
      {style(kRow)}, div({style(kIcon), dangerous_inner_html(std::move(icon_svg))}),
      div({style(kText)}, div({style(kLabel)}, std::move(label)), div({style(kValue)}, std::move(value))));
}

}  // namespace tavik::contact_card
