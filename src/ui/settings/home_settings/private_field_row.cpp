/*
 * Lays out one row of three parts: the caller's icon, a column with the label above the note, and
 * a padlock. The two icons go in as raw markup, while label and note are passed as text children
 * and so can't add elements.
 */
#include "src/ui/settings/home_settings/private_field_row.h"

#include <string>

#include "src/ui/components/icons.h"
#include "veltra/vdom/html.h"

namespace tavik::home_settings {

veltra::Element private_field_row(std::string_view icon_svg, std::string_view label, std::string_view note) {
  using namespace veltra::html;
  // The text column takes the spare width and may shrink below its content, while both icons keep
  // their size. The label's capitals come from the style alone: the text in the tree stays as it
  // was given.
  return div(
      {style("display: flex; align-items: center; gap: 10px; padding: 8px 0; "
             "border-bottom: 1px solid var(--tc-separator);")},
      span({style("display: inline-flex; width: 20px; height: 20px; flex-shrink: 0;"),
            dangerous_inner_html(std::string(icon_svg))}),
      div({style("flex: 1; min-width: 0; display: flex; flex-direction: column;")},
          span({style("font-size: 11px; font-weight: 600; text-transform: uppercase; letter-spacing: 0.3px; "
                      "color: var(--tc-text-secondary);")},
               std::string(label)),
          span({style("font-size: 14px; font-style: italic; overflow-wrap: anywhere; margin-top: 1px; "
                      "color: var(--tc-text-primary);")},
               std::string(note))),
      span({style("display: inline-flex; width: 14px; height: 14px; flex-shrink: 0; "
                  "color: var(--tc-text-secondary);"),
            dangerous_inner_html(components::icon(components::Icon::Padlock, {.size = 14}))}));
}

}  // namespace tavik::home_settings
