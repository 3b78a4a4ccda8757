/*
 * Builds a screen's top bar as a three-column grid: a back button, the title, and at the right
 * either a text action or an icon. All three cells are rendered even when a side has nothing to
 * show, because the grid places them by order and the title would otherwise slide into the first
 * column. The choice of the right side also chooses the row's style.
 */
#include "src/ui/components/app_top_bar.h"

#include "src/ui/components/icons.h"
#include "veltra/vdom/html.h"

namespace tavik::components {

namespace {

// The last column grows with the text instead of staying at 40px. In both row styles padding-top
// must follow the padding shorthand, which would otherwise reset it: with a 47px inset the bar
// gets 55px above its content.
constexpr const char* kRowWithText =
    "display: grid; grid-template-columns: 40px 1fr auto; align-items: center; min-height: 44px; padding: "
    "8px "
    "16px; background: var(--tc-header-bg); border-bottom: 0.5px solid var(--tc-separator); padding-top: "
    "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 8px); flex-shrink: 0; gap: 8px;";
// Equal 40px columns at both sides keep the title in the middle of the bar.
constexpr const char* kRow =
    "display: grid; grid-template-columns: 40px 1fr 40px; align-items: center; min-height: 44px; padding: "
    "8px "
    "16px; background: var(--tc-header-bg); border-bottom: 0.5px solid var(--tc-separator); padding-top: "
    "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 8px); flex-shrink: 0;";
constexpr const char* kLeftCell =
    "width: 34px; height: 34px; display: flex; align-items: center; justify-content: center; color: "
    "var(--tc-text-primary);";
constexpr const char* kIconButton =
    "width: 28px; height: 28px; cursor: pointer; display: flex; align-items: center; justify-content: "
    "center; "
    "-webkit-tap-highlight-color: transparent;";
constexpr const char* kIcon = "width: 22px; height: 22px; display: flex;";
constexpr const char* kTitle =
    "font-size: 16px; font-weight: 600; color: var(--tc-text-primary); display: flex; align-items: center; "
    "justify-content: center; align-self: stretch; height: 100%; min-height: 34px; line-height: 1.2;";
// A minimum width rather than a fixed one, so that a text action can be wider than an icon.
constexpr const char* kRightCell =
    "min-width: 34px; height: 34px; display: flex; align-items: center; justify-content: center; "
    "justify-self: end; color: var(--tc-text-primary);";
constexpr const char* kRightText =
    "font-size: 13px; color: var(--tc-accent); font-weight: 800; cursor: pointer; padding: 8px 0; "
    "white-space: "
    "nowrap; -webkit-tap-highlight-color: transparent;";

// An empty id yields no attribute at all, rather than an empty one on the element.
veltra::html::Attr optional_id(const std::string& element_id) {
  return element_id.empty() ? veltra::html::Attr::nothing() : veltra::html::id(element_id);
}

// The icon string is put into the page as HTML, not as text, so it has to be complete markup such
// as an icon's SVG.
veltra::Element icon_button(std::string icon, veltra::Callback<> on_click,
                            const std::string& element_id = {}) {
  using namespace veltra::html;
  // The full name is needed for the attribute, as the parameter `on_click` hides the function of
  // the same name.
  return div(
      {style(kIconButton), optional_id(element_id), veltra::html::on_click([on_click] { on_click(); })},
      span({style(kIcon), dangerous_inner_html(std::move(icon))}));
}

}  // namespace

veltra::Element AppTopBar(const AppTopBarProps& p) {
  using namespace veltra::html;
  // Text wins over the icon: with both a text and `show_right_icon` set, only the text is shown.
  const bool has_text = !p.right_text.empty();
  veltra::Element right;
  if (has_text) {
    // The handler keeps its own copy of the callback, since it runs on a later click, when the
    // props referred to here may be gone.
    right = div({style(kRightText), on_click([on_right_text = p.on_right_text] { on_right_text(); })},
                p.right_text);
  } else if (p.show_right_icon) {
    right = icon_button(p.right_icon, p.on_right_icon);
  }
  return div({style(has_text ? kRowWithText : kRow)},
             div({style(kLeftCell)},
                 p.show_back ? icon_button(icon(Icon::ChevronLeft), p.on_back, p.back_id) : veltra::empty()),
             div({class_("tc-nowrap-ellipsis"), style(kTitle), optional_id(p.title_id)}, p.title),
             div({style(kRightCell)}, right));
}

}  // namespace tavik::components
