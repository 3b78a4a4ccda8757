/*
 * Builds two small inline-styled elements: a count bubble that disappears at zero and a pill whose
 * text ignores its props.
 */
#include "src/ui/components/badges.h"

#include "veltra/vdom/html.h"

namespace tavik::components {

namespace {

// The 18px is a minimum, so a wider text such as 99+ stretches the bubble.
constexpr const char* kBadge =
    "background: #4E5058; color: white; border-radius: 10px; padding: 1px 6px; font-size: 12px; font-weight: "
    "600; min-width: 18px; height: 20px; display: flex; align-items: center; justify-content: center; "
    "line-height: 1;";
constexpr const char* kGroupKindBadge =
    "flex-shrink: 0; font-size: 10px; font-weight: 700; text-transform: uppercase; letter-spacing: 0.3px; "
    "padding: 2px 7px; border-radius: 999px; background: transparent; color: var(--tc-text-secondary); "
    "border: "
    "1px solid var(--tc-separator);";

}  // namespace

veltra::Element Badge(const BadgeProps& p) {
  using namespace veltra::html;
  // An empty element, not an empty div, which would still show as a grey blob.
  if (p.count == 0) return veltra::empty();
  return div({style(kBadge)}, p.count > 99 ? std::string("99+") : std::to_string(p.count));
}

veltra::Element GroupKindBadge(const GroupKindBadgeProps&) {
  using namespace veltra::html;
  // The style's text-transform shows this as GROUP; the DOM text stays "Group".
  return span({style(kGroupKindBadge)}, "Group");
}

}  // namespace tavik::components
