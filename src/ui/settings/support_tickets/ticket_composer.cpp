#include "src/ui/settings/support_tickets/ticket_composer.h"

#include <fmt/format.h>

#include <algorithm>

#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "veltra/vdom/html.h"

namespace tavik::support_tickets {

bool ticket_send_allowed(std::string_view text, const Attachments& staged, bool disabled) {
  if (disabled) return false;
  bool uploaded = false;
  for (const auto& entry : staged) {
    if (entry.uploading || entry.status) return false;
    uploaded = uploaded || entry.uploaded.has_value();
  }
  return uploaded || !models::trim_white_space(text).empty();
}

veltra::Element TicketComposer(const TicketComposerProps& props) {
  using namespace veltra::html;
  const bool allowed = ticket_send_allowed(props.text.read(), props.staged.read(), props.disabled);
  const auto text = props.text;
  const auto send = props.on_send;
  return div(
      {attr("data-ticket-composer", props.composer_id),
       style(
           "position: relative; background: var(--tc-input-bg); border-top: 0.5px solid var(--tc-separator); "
           "flex-shrink: 0;")},
      div({style("display: flex; align-items: flex-end; padding: 8px 12px; gap: 6px; padding-bottom: "
                 "calc(var(--safe-area-bottom-effective, env(safe-area-inset-bottom, 0px)) + 8px);")},
          div({style("flex: 1; background: #383A40; border-radius: 24px; padding: 0 14px; display: flex; "
                     "align-items: flex-end; min-height: 44px;")},
              textarea(
                  {attr("rows", "1"), value(text.read()), placeholder(props.placeholder),
                   attr("maxlength", "4096"), disabled(props.disabled),
                   style("flex: 1 1 auto; width: 100%; min-width: 0; border: none; background: transparent; "
                         "outline: none; font-size: 16px; font-family: inherit; line-height: 22px; height: "
                         "22px; max-height: 132px; resize: none; overflow-y: auto; color: #DBDEE1; "
                         "caret-color: #DBDEE1; -webkit-appearance: none; appearance: none; padding: 0; "
                         "margin: 11px 0; cursor: text; touch-action: auto; overflow-wrap: normal; "
                         "word-break: normal; text-align: left;"),
                   on_input([text](veltra::FormEvent& e) {
                     text.set(std::string(models::first_chars(e.value, kTicketTextMaxChars)));
                   })})),
          div({attr("data-ticket-send", props.composer_id),
               style(fmt::format(
                   "width: 36px; height: 36px; border-radius: 50%; background: #383A40; display: "
                   "flex; align-items: center; justify-content: center; cursor: {}; flex-shrink: 0; "
                   "opacity: {}; margin-bottom: 4px;",
                   allowed ? "pointer" : "not-allowed", allowed ? "1" : "0.45")),
               on_click([allowed, send] {
                 if (allowed) send();
               })},
              span({style("width: 18px; height: 18px;")},
                   svg({attr("viewBox", "0 0 24 24"), attr("width", "18"), attr("height", "18")},
                       path({attr("d", "M2 21 23 12 2 3v7l15 2-15 2v7z"), attr("fill", "white"),
                             attr("stroke", "none")}))))));
}

}  // namespace tavik::support_tickets
