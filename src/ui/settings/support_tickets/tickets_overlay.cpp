/*
 * Draws the support ticket overlay from the shared state and starts the work behind it.
 * TicketsOverlay creates the state, registers the effects and hands both state and props to
 * tickets_overlay_view, which picks the body for the current screen and puts the header above it
 * and the composers below. Clicks call the flows, the flows write signals, and the views that read
 * those signals draw again. Rendering uses read(), whereas handlers and cleanup use peek() to get
 * the value of the moment.
 */
#include "src/ui/settings/support_tickets/tickets_overlay.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/components/toggle.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/settings/support_tickets/ticket_attachment_views.h"
#include "src/ui/settings/support_tickets/ticket_attachments.h"
#include "src/ui/settings/support_tickets/ticket_composer.h"
#include "src/ui/settings/support_tickets/ticket_flows.h"
#include "src/ui/settings/support_tickets/ticket_order.h"
#include "src/ui/settings/support_tickets/tickets_state.h"
#include "src/ui/state/device_time/time_texts.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/spawn.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::support_tickets {

namespace {

using veltra::Element;
using Kind = TicketScreen::Kind;

constexpr std::string_view kRed = "#FF3B30";
constexpr std::string_view kClosedPlaceholder = "Ticket is closed. Reopen the ticket to continue.";

std::string ticket_title(std::int64_t id) { return fmt::format("Chat Ticket #{}", id); }

// The caller's css comes after the shared declarations, so it can override them.
Element centred_line(std::string_view css, std::string text) {
  using namespace veltra::html;
  return div(
      {attr("data-tickets-note", ""), style(fmt::format("padding: 24px; text-align: center; {}", css))},
      std::move(text));
}

// "Load older tickets" and "Load older messages" share their look.
std::string older_button_style(std::string_view lead, std::string_view tail, bool busy) {
  // Changes only the look; the callers also set the disabled attribute from the same busy value.
  // The two inserted parts carry placement and padding, so each has to end with a semicolon and a
  // space.
  return fmt::format(
             "{}appearance: none; -webkit-appearance: none; border: 0.5px solid var(--tc-separator); "
             "border-radius: "
             "10px; background: var(--tc-bg-primary); color: var(--tc-text-primary); {}font-size: 12px; "
             "font-weight: 600; ",
             lead, tail) +
         (busy ? "cursor: not-allowed; opacity: 0.55;" : "cursor: pointer; opacity: 1;");
}

Element header(const TicketsState& s, const TicketsOverlayProps& props) {
  using namespace veltra::html;
  const TicketScreen screen = s.screen.read();
  // Looks at the screen when clicked: on the list it closes the overlay through the owner's
  // callback, and on the other screens it returns to the list.
  const auto on_back = [s, close = props.on_close] {
    if (s.screen.peek().kind == Kind::List) {
      close();
    } else {
      back_to_list(s);
    }
  };
  // The thread title uses the id in the screen, so it is right even before the thread has loaded.
  std::string title = screen.kind == Kind::List        ? "Support tickets"
                      : screen.kind == Kind::NewTicket ? "New ticket"
                                                       : ticket_title(screen.ticket_id);
  std::optional<Element> status_group;
  if (screen.kind == Kind::Thread) {
    const auto& thread = s.thread.read();
    // Without a loaded ticket there is no status to show or switch, so the group is left out while
    // the thread loads or after a failed load.
    if (thread && thread->ticket) {
      const bool open = thread->ticket->status() == "open";
      // While a change is under way the switch keeps its old position and is disabled; it moves
      // once change_ticket_status has put the answered ticket into the thread.
      const bool updating = s.status_updating.read();
      const std::int64_t id = screen.ticket_id;
      status_group =
          div({attr("data-ticket-status", ""),
               style("display: flex; align-items: center; gap: 8px; margin-left: auto;")},
              span({style("font-size: 12px; font-weight: 400; color: var(--tc-text-secondary);")},
                   updating ? "Updating\u2026" : (open ? "Open" : "Closed")),
              veltra::component(components::Toggle,
                                {.checked = open, .disabled = updating, .on_change = [s, id, open] {
                                   change_ticket_status(s, id, open ? "closed" : "open");
                                 }}));
    }
  }
  // The top padding adds the safe-area inset to the usual 12px, so the header clears a notch when
  // the overlay covers the full screen. The status group reaches the far end through its own
  // margin-left: auto.
  return div(
      {style("display: flex; align-items: center; gap: 10px; padding: 12px; padding-top: "
             "calc(var(--safe-area-top-effective, env(safe-area-inset-top, 0px)) + 12px); background: "
             "var(--tc-bg-primary); border-bottom: 0.5px solid var(--tc-separator); flex-shrink: 0;")},
      button({attr("data-tickets-back", ""), type("button"),
              style("appearance: none; -webkit-appearance: none; height: 28px; display: flex; align-items: "
                    "center; "
                    "justify-content: center; gap: 4px; padding: 0 9px; border: 0; border-radius: 3px; "
                    "background: var(--tc-bg-secondary); cursor: pointer; font-size: 12px; font-weight: 400; "
                    "color: var(--tc-text-secondary);"),
              on_click(on_back)},
             span("\u25C0"), screen.kind == Kind::Thread ? "Back to tickets" : "Back"),
      div({attr("data-tickets-title", ""),
           style("font-size: 16px; font-weight: 700; color: var(--tc-text-primary);")},
          std::move(title)),
      std::move(status_group));
}

Element ticket_row(const TicketsState& s, const wire::Ticket& ticket, bool last,
                   const device_time::TimeAgoAt& ago) {
  using namespace veltra::html;
  // Copied, because the click handler outlives this call and must not hold on to the ticket
  // reference.
  const std::int64_t id = ticket.id();
  std::optional<Element> snippet;
  // Trimming only decides whether there is a snippet line; the text itself is shown as the service
  // sent it, cut to one line by the style.
  if (!models::trim_white_space(ticket.last_snippet()).empty()) {
    snippet =
        div({style("font-size: 12px; color: var(--tc-text-secondary); margin-top: 3px; overflow: hidden; "
                   "text-overflow: ellipsis; white-space: nowrap;")},
            ticket.last_snippet());
  }
  // The ticket id is the key, so a row keeps its identity when the list is sorted again after a
  // status change or an older page. The activity time is divided by 1000 because the age text is
  // asked for in seconds.
  return div(
      {key(std::to_string(id)), attr("data-ticket-row", std::to_string(id)),
       style(fmt::format("padding: 12px 16px; cursor: pointer;{}",
                         last ? "" : " border-bottom: 0.5px solid var(--tc-separator);")),
       on_click([s, id] { open_ticket_thread(s, id); })},
      div({style("display: flex; align-items: center; justify-content: space-between; gap: 12px;")},
          div({style("font-size: 14px; font-weight: 600; color: var(--tc-text-primary);")}, ticket_title(id)),
          div({style(
                  "font-size: 11px; color: var(--tc-text-secondary); white-space: nowrap; flex-shrink: 0;")},
              fmt::format("{} \u00B7 {}", ticket.status() == "closed" ? "Closed" : "Open",
                          ago.text(ticket.last_activity_ms() / 1000)))),
      std::move(snippet));
}

Element list_body(const TicketsState& s) {
  using namespace veltra::html;
  const auto& tickets = s.tickets.read();
  const auto& error = s.list_error.read();
  std::vector<Element> below;
  // With no tickets one note fills the space: loading comes before an error, and the invitation to
  // write shows only when neither applies. With tickets, the rows stay and an error goes below
  // them.
  if (tickets.empty()) {
    if (s.loading.read()) {
      below.push_back(centred_line("color: var(--tc-text-secondary);", "Loading\u2026"));
    } else if (error) {
      below.push_back(centred_line(fmt::format("font-size: 13px; color: {};", kRed), *error));
    } else {
      below.push_back(centred_line("font-size: 14px; color: var(--tc-text-secondary);",
                                   "No tickets yet. Tap \u201CNew ticket\u201D to contact support."));
    }
  } else {
    // Built once per render and passed to each row, instead of one per row.
    const device_time::TimeAgoAt ago;
    std::vector<Element> rows;
    for (std::size_t i = 0; i < tickets.size(); ++i)
      rows.push_back(ticket_row(s, tickets[i], i + 1 == tickets.size(), ago));
    below.push_back(
        div({attr("data-tickets-card", ""),
             style("margin: 0 12px; background: var(--tc-bg-primary); border-radius: 12px; overflow: "
                   "hidden;")},
            std::move(rows)));
    // This is where a failed "Load older tickets" shows; load_my_tickets sets no error once a list
    // has loaded.
    if (error) {
      below.push_back(div(
          {attr("data-tickets-error", ""),
           style(fmt::format("padding: 10px 16px 0; text-align: center; font-size: 12px; color: {};", kRed))},
          *error));
    }
    // The cursor is tested as well because load_older_tickets returns at once on an invalid one,
    // which would leave a button that does nothing.
    if (s.has_more.read() && s.cursor.read().valid) {
      const bool busy = s.loading_older.read();
      below.push_back(button(
          {attr("data-tickets-older", ""), type("button"), disabled(busy),
           style(older_button_style("display: block; margin: 14px auto 0; ", "padding: 8px 13px; ", busy)),
           on_click([s] { load_older_tickets(s); })},
          busy ? "Loading\u2026" : "Load older tickets"));
    }
  }
  // The "New ticket" button stands outside the changing part, so it can be used while the list is
  // loading, empty or failed.
  return div(
      {style("height: 100%; overflow-y: auto; padding: 12px 0 48px; -webkit-overflow-scrolling: touch; "
             "box-sizing: border-box;")},
      div({style("padding: 0 12px 12px;")},
          button({attr("data-tickets-new", ""), type("button"),
                  style("appearance: none; -webkit-appearance: none; width: 100%; height: 44px; "
                        "border-radius: 12px; border: 1px solid #4E5058; background: #3F4147; color: "
                        "#DBDEE1; font-size: 15px; font-weight: 700; cursor: pointer;"),
                  on_click([s] { start_new_ticket(s); })},
                 "New ticket")),
      std::move(below));
}

Element message_block(const wire::TicketMessage& message, const std::string& own_label) {
  using namespace veltra::html;
  std::optional<Element> body;
  // A reply made by send_ticket_reply has an empty body, so a message with attachments alone gets
  // no blank text block.
  if (!models::trim_white_space(message.body()).empty()) {
    body = div({attr("data-ticket-body", ""),
                style("margin-top: 2px; color: var(--tc-text-primary); font-size: 14px; line-height: 1.45; "
                      "white-space: pre-wrap; overflow-wrap: anywhere;")},
               message.body());
  }
  std::optional<Element> attachments;
  if (message.attachments_size() > 0) {
    std::vector<Element> views;
    for (int i = 0; i < message.attachments_size(); ++i) {
      const auto& attachment = message.attachments(i);
      // The position is part of the key, since one message may hold the same file twice and the
      // hash alone would then repeat. The message id keeps keys apart between messages.
      views.push_back(
          veltra::component(TicketAttachmentView, {attachment},
                            fmt::format("ticket-att-{}-{}-{}", message.id(), i, attachment.content_hash())));
    }
    attachments =
        div({style("display: flex; flex-direction: column; gap: 7px; margin-top: 6px; width: min(100%, "
                   "420px);")},
            std::move(views));
  }
  // Any sender other than "user" is labelled as a moderator. Text comes before attachments, and
  // each part is left out when the message has none.
  return div(
      {key(std::to_string(message.id())), attr("data-ticket-message", std::to_string(message.id())),
       style("display: block; width: 100%; margin-bottom: 10px;")},
      div({style("min-width: 0; flex: 1;")},
          ticket_meta_line(message.sender() == "user" ? own_label : "moderator", message.created_at_ms()),
          std::move(body), std::move(attachments)));
}

Element thread_body(const TicketsState& s, const std::string& own_label) {
  using namespace veltra::html;
  const auto& thread = s.thread.read();
  const auto& error = s.thread_error.read();
  std::vector<Element> content;
  // Without a thread the whole body is one note, either loading or the error. The fixed text steps
  // in when there is neither a thread nor a stored error.
  if (!thread) {
    if (s.thread_loading.read()) {
      content.push_back(centred_line("color: var(--tc-text-secondary);", "Loading\u2026"));
    } else {
      content.push_back(centred_line(fmt::format("font-size: 13px; color: {};", kRed),
                                     error.value_or("Couldn't load this ticket. Please try again.")));
    }
  } else {
    // Matches the check in load_older_messages, which refuses a cursor below 1. The button stands
    // above the messages because older ones are added at the top.
    if (thread->has_more && thread->next_before_message_id > 0) {
      const bool busy = s.loading_older_messages.read();
      content.push_back(button({attr("data-ticket-older", ""), type("button"), disabled(busy),
                                style(older_button_style("align-self: center; ",
                                                         "padding: 7px 12px; margin-bottom: 12px; ", busy)),
                                on_click([s] { load_older_messages(s); })},
                               busy ? "Loading\u2026" : "Load older messages"));
    }
    // Drawn in the order they are stored; sorting is left to merge_ticket_thread.
    for (const auto& message : thread->messages) content.push_back(message_block(message, own_label));
    // Staged reply attachments appear here, after the last message, since the reply composer is
    // given show_strip = false. They leave this list once send_ticket_reply succeeds and the
    // messages are refreshed.
    std::vector<Element> pending;
    for (const auto& entry : s.reply_attachments.read()) {
      pending.push_back(veltra::component(PendingTicketAttachmentView, {entry, own_label},
                                          "pending-ticket-att-" + entry.id));
    }
    content.push_back(div({style("display: flex; flex-direction: column;")}, std::move(pending)));
    // Failed older pages, replies and status changes all land in this slot, and the messages stay
    // readable above it.
    if (error) {
      content.push_back(div({attr("data-ticket-error", ""),
                             style(fmt::format("font-size: 12.5px; color: {}; margin-top: 8px;", kRed))},
                            *error));
    }
  }
  return div({style("height: 100%; overflow-y: auto; padding: 12px; box-sizing: border-box; "
                    "-webkit-overflow-scrolling: touch; display: flex; flex-direction: column;")},
             std::move(content));
}

// The body holds only the error of a failed submit; the text field and the staged attachments are
// in the composer section below it.
Element new_ticket_body(const TicketsState& s) {
  using namespace veltra::html;
  const auto& error = s.submit_error.read();
  std::optional<Element> box;
  if (error) {
    box = div({attr("data-ticket-submit-error", ""),
               style(fmt::format("padding: 10px 12px; border-radius: 10px; background: var(--tc-bg-primary); "
                                 "font-size: 12.5px; color: {}; line-height: 1.4;",
                                 kRed))},
              *error);
  }
  return div({style("height: 100%; overflow-y: auto; padding: 12px; box-sizing: border-box;")},
             std::move(box));
}

// A composer section stays mounted on every screen, shown on its own.
Element composer_section(bool shown, TicketComposerProps props) {
  using namespace veltra::html;
  // Hidden by style instead of being left out, so a screen change does not rebuild the composer. A
  // fresh one is asked for through the generation value in its props.
  return div({style(shown ? "display: block;" : "display: none;")},
             veltra::component(TicketComposer, std::move(props)));
}

}  // namespace

void use_tickets_effects(const TicketsState& s) {
  // Reading the generation inside the effect ties the two together: it loads once at the start,
  // and again when submit_ticket raises the number. The same number travels with the request, so
  // an outdated answer can be told apart.
  veltra::use_effect([s] { load_my_tickets(s, s.list_generation.read()); });
  // load_ticket_thread only peeks at the state, so a change of screen does not start a second
  // loop; the one running finds the open ticket by itself.
  veltra::use_effect([s] { veltra::spawn([s] { return load_ticket_thread(s); }); });
  veltra::use_effect([s] { veltra::spawn([s] { return upload_ticket_attachments(s); }); });
  // What is still staged leaves unsent: its bytes go.
  veltra::use_drop([s] {
    // Both composers' entries are gathered into one list of copies, as either may still hold
    // attachments when the overlay goes.
    Attachments leaving = s.new_attachments.peek();
    for (const auto& entry : s.reply_attachments.peek()) leaving.push_back(entry);
    discard_ticket_attachments(std::move(leaving));
  });
  // The values read are thrown away; reading them is what subscribes the effect, because
  // send_ticket_reply itself only peeks. An attachment that finishes uploading before the thread
  // has loaded is passed over at first and sent when the thread arrives. Likewise, entries that
  // become ready during a reply get their turn when the sending flag falls.
  veltra::use_effect([s] {
    // Again whenever one of these changes.
    s.screen.read();
    s.thread.read();
    s.sending.read();
    s.reply_attachments.read();
    send_ticket_reply(s);
  });
}

// State and effects are set up here and the drawing is kept apart, so tickets_overlay_view can be
// given any state without starting loads or loops.
Element TicketsOverlay(const TicketsOverlayProps& props) {
  const TicketsState s = use_tickets_state();
  use_tickets_effects(s);
  return tickets_overlay_view(s, props);
}

Element tickets_overlay_view(const TicketsState& s, const TicketsOverlayProps& props) {
  using namespace veltra::html;
  // The user's own messages carry their name, never the raw account id.
  const std::string own_label = identity::signed_in_account_id() ? profile::display_name_or_you() : "user";
  const TicketScreen screen = s.screen.read();
  // Goes into both the reply composer's placeholder and its disabled flag, so a closed ticket
  // explains why nothing can be typed. It is false while the thread loads, as ticket_closed needs
  // a loaded ticket.
  const bool closed = ticket_closed(s.thread.read());
  Element body = screen.kind == Kind::List        ? list_body(s)
                 : screen.kind == Kind::NewTicket ? new_ticket_body(s)
                                                  : thread_body(s, own_label);
  // The middle part takes the height left between header and composer; its min-height: 0 lets it
  // shrink, so a long list scrolls inside it and does not push the composer off the screen. Both
  // composers are always built, and at most one is shown. The reply composer is disabled under the
  // conditions in which post_ticket_reply would refuse anyway: a reply being sent, a status change
  // under way or a closed ticket.
  return div(
      {attr("data-tickets-overlay", ""),
       style("position: fixed; inset: 0; z-index: 10001; background: var(--tc-bg-secondary); display: flex; "
             "flex-direction: column;")},
      header(s, props), div({style("flex: 1; min-height: 0; overflow: hidden;")}, std::move(body)),
      composer_section(screen.kind == Kind::NewTicket, {.composer_id = "new",
                                                        .placeholder = "Message support",
                                                        .text = s.new_text,
                                                        .staged = s.new_attachments,
                                                        .menu_open = s.new_menu_open,
                                                        .on_send = [s] { submit_ticket(s); },
                                                        .generation = s.new_composer_generation.read(),
                                                        .disabled = s.submitting.read(),
                                                        .show_strip = true}),
      composer_section(screen.kind == Kind::Thread,
                       {.composer_id = "reply",
                        .placeholder = closed ? std::string(kClosedPlaceholder) : "Write a reply",
                        .text = s.reply_text,
                        .staged = s.reply_attachments,
                        .menu_open = s.reply_menu_open,
                        .on_send = [s] { post_ticket_reply(s); },
                        .generation = s.reply_generation.read(),
                        .disabled = s.sending.read() || s.status_updating.read() || closed,
                        .show_strip = false}));
}

}  // namespace tavik::support_tickets
