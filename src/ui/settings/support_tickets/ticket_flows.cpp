/*
 * Carries the ticket screens' actions from a tap to the state: a flow checks its conditions on
 * peeked state, raises a busy flag, and spawns a task that asks the service and writes the answer
 * back. List pages pass through take_page_cursor, so the cursor and has_more move with the
 * tickets, while refreshes and older pages of a thread go through merge_ticket_thread. A submitted
 * ticket bumps list_generation, which the overlay's effect turns into a fresh list load. A sent
 * reply ends in refresh_thread, which brings the new message onto the screen.
 */
#include "src/ui/settings/support_tickets/ticket_flows.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/moderation/ticket_requests.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/settings/support_tickets/ticket_attachments.h"
#include "src/ui/settings/support_tickets/ticket_cache.h"
#include "src/ui/settings/support_tickets/ticket_order.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::support_tickets {

namespace {

constexpr std::string_view kListFailed = "Couldn't load your tickets. Please try again.";
constexpr std::string_view kOlderTicketsFailed = "Couldn't load older tickets. Please try again.";
constexpr std::string_view kThreadFailed = "Couldn't load this ticket. Please try again.";
constexpr std::string_view kOlderMessagesFailed = "Couldn't load older messages. Please try again.";
// The pause between two refreshes, not their period: load_ticket_thread awaits each refresh before
// it sleeps again, so a slow answer pushes the next one back and two never overlap.
constexpr std::int64_t kThreadRefreshMs = 4000;

// The list's cursor and has_more after a page: has_more needs a valid cursor.
void take_page_cursor(const TicketsState& s, const wire::TicketListResponse& page) {
  // Activity time and ticket id are the same two keys sort_tickets orders by, so the cursor can
  // tell apart tickets that share an activity time.
  const TicketListCursor cursor =
      TicketListCursor::of(page.next_before_activity_ms(), page.next_before_ticket_id());
  // Stored even when invalid: it replaces the previous page's cursor, and load_older_tickets
  // refuses to start from an invalid one.
  s.cursor.set(cursor);
  s.has_more.set(page.has_more() && cursor.valid);
}

// An entry that is uploading or has something to say holds a send back.
bool holds_send(const Attachments& entries) {
  // A status left by a failed send_ticket_reply counts as well, so post_ticket_reply stays blocked
  // while such an entry is in the list.
  return std::any_of(entries.begin(), entries.end(),
                     [](const PendingTicketAttachment& e) { return e.uploading || e.status; });
}

// Copies the upload records in staging order and skips entries that have none. The copies belong
// to the caller, so a request built from them no longer depends on the staged list.
std::vector<wire::TicketAttachment> uploaded_of(const Attachments& entries) {
  std::vector<wire::TicketAttachment> out;
  for (const auto& entry : entries) {
    if (entry.uploaded) out.push_back(*entry.uploaded);
  }
  return out;
}

// Fetches the newest page of the thread and folds it in while the thread is
// still on screen; a failure changes nothing.
veltra::Task<void> refresh_thread(TicketsState s, std::int64_t ticket_id) {
  auto page = co_await api::fetch_ticket_messages(ticket_id, std::nullopt);
  // The screen is checked after the await because the user may have left or opened another ticket
  // meanwhile. Merging with older = false keeps the cursor and has_more of the pages already
  // loaded. If the first load failed and there is no thread yet, the merge takes this page whole.
  if (!page || !s.screen.peek().shows_thread(ticket_id)) co_return;
  s.thread.with_mut([&](std::optional<TicketThread>& thread) { merge_ticket_thread(thread, *page, false); });
}

}  // namespace

// A thread that is absent, or whose pages carried no ticket, counts as not closed. Callers that
// need the ticket itself, such as send_ticket_reply, have to test for it separately.
bool ticket_closed(const std::optional<TicketThread>& thread) {
  return thread && thread->ticket && thread->ticket->status() == "closed";
}

void load_my_tickets(const TicketsState& s, std::uint32_t generation) {
  // Only loads before the first success show as loading; a later reload, such as the one after
  // submit_ticket, leaves the current list in place.
  if (!s.loaded.peek()) s.loading.set(true);
  s.list_error.set(std::nullopt);
  veltra::spawn([s, generation]() -> veltra::Task<void> {
    auto page = co_await api::fetch_my_tickets(std::nullopt);
    // Say a load runs for generation 3 and a submitted ticket moves it to 4: the answer for 3 ends
    // here and leaves the loading flag alone, since the load for 4 clears it.
    if (s.list_generation.peek() != generation) co_return;  // a newer load owns the list
    if (!page) {
      // A list already on screen stays, without an error.
      if (!s.loaded.peek()) s.list_error.set(std::string(kListFailed));
      s.loading.set(false);
      co_return;
    }
    // Only the first page is stored this way; the pages of load_older_tickets live in the state
    // alone.
    store_first_page(*page);
    take_page_cursor(s, *page);
    // Replaces the whole list, including older pages loaded before. That matches the cursor just
    // set, which again points to the end of the first page.
    s.tickets.set(std::vector<wire::Ticket>(page->tickets().begin(), page->tickets().end()));
    s.loaded.set(true);
    s.loading.set(false);
  });
}

void load_older_tickets(const TicketsState& s) {
  // The copy serves twice: as the position to ask from, and as the mark by which the answer
  // recognises that the list has not moved on.
  const TicketListCursor cursor = s.cursor.peek();
  if (s.loading_older.peek() || !cursor.valid) return;
  s.loading_older.set(true);
  s.list_error.set(std::nullopt);
  veltra::spawn([s, cursor]() -> veltra::Task<void> {
    auto page = co_await api::fetch_my_tickets(
        api::TicketListCursor{cursor.before_activity_ms, cursor.before_ticket_id});
    // A reload that landed meanwhile has reset the list and its cursor. Adding this page then
    // could leave a gap between the first page and this one, so it is dropped and only the busy
    // flag falls.
    if (s.cursor.peek() == cursor) {
      if (!page) {
        // The cursor stays where it was, so the next tap asks for the same page again.
        s.list_error.set(std::string(kOlderTicketsFailed));
      } else {
        s.tickets.with_mut([&](std::vector<wire::Ticket>& tickets) { add_older_tickets(tickets, *page); });
        take_page_cursor(s, *page);
      }
    }
    s.loading_older.set(false);
  });
}

void open_ticket_thread(const TicketsState& s, std::int64_t ticket_id) {
  // Attachments staged for the previous thread must not go out with this ticket. They are handed
  // over before the list is emptied, as the list is what names them.
  discard_ticket_attachments(s.reply_attachments.peek());
  s.reply_attachments.set({});
  // Cleared before the screen changes, so the previous ticket's messages never stand under the new
  // ticket's title.
  s.thread.set(std::nullopt);
  s.thread_error.set(std::nullopt);
  s.thread_loading.set(true);
  s.loading_older_messages.set(false);
  s.reply_menu_open.set(false);
  s.reply_text.set({});
  s.reply_generation.set(s.reply_generation.peek() + 1);
  // The screen carries the ticket id that thread tasks compare with their own, so it is set before
  // the request starts.
  s.screen.set(TicketScreen::thread(ticket_id));
  veltra::spawn([s, ticket_id]() -> veltra::Task<void> {
    auto page = co_await api::fetch_ticket_messages(ticket_id, std::nullopt);
    const TicketScreen screen = s.screen.peek();
    // Open ticket 5, then 7 before 5 has answered: the answer for 5 leaves the flag up for 7. If
    // the user went back to the list instead, no other load would lower it, so it is lowered here.
    if (!screen.shows_thread(ticket_id)) {
      // Another ticket's thread now loads under the same flag: that load clears it.
      if (screen.kind != TicketScreen::Kind::Thread) s.thread_loading.set(false);
      co_return;
    }
    if (page) {
      s.thread.set(TicketThread::of(*page));
    } else {
      s.thread_error.set(std::string(kThreadFailed));
    }
    s.thread_loading.set(false);
  });
}

void load_older_messages(const TicketsState& s) {
  const TicketScreen screen = s.screen.peek();
  const auto& thread = s.thread.peek();
  // A next_before_message_id below 1 means there is no older page to ask for.
  if (s.loading_older_messages.peek() || screen.kind != TicketScreen::Kind::Thread || !thread ||
      thread->next_before_message_id < 1) {
    return;
  }
  // Both numbers are copied out of the state, because the task outlives this call and a merge may
  // change the thread while it waits.
  const std::int64_t ticket_id = screen.ticket_id;
  const std::int64_t before = thread->next_before_message_id;
  s.loading_older_messages.set(true);
  s.thread_error.set(std::nullopt);
  veltra::spawn([s, ticket_id, before]() -> veltra::Task<void> {
    auto page = co_await api::fetch_ticket_messages(ticket_id, before);
    if (s.screen.peek().shows_thread(ticket_id)) {
      if (page) {
        // Passing true lets the page move the cursor and has_more, so the next tap continues
        // before this page instead of fetching it again.
        s.thread.with_mut([&](std::optional<TicketThread>& t) { merge_ticket_thread(t, *page, true); });
      } else {
        s.thread_error.set(std::string(kOlderMessagesFailed));
      }
    }
    s.loading_older_messages.set(false);
  });
}

veltra::Task<void> load_ticket_thread(TicketsState s) {
  for (;;) {
    // Sleeps first, since open_ticket_thread has already asked for the first page. The screen is
    // looked up after the sleep, so each round refreshes whichever ticket is open by then and does
    // nothing on the other screens.
    co_await veltra::sleep(kThreadRefreshMs);
    const TicketScreen screen = s.screen.peek();
    if (screen.kind == TicketScreen::Kind::Thread) co_await refresh_thread(s, screen.ticket_id);
  }
}

void start_new_ticket(const TicketsState& s) {
  // back_to_list leaves an unfinished draft in the state; it is dropped here, when a new ticket is
  // started.
  discard_ticket_attachments(s.new_attachments.peek());
  s.new_attachments.set({});
  s.submit_error.set(std::nullopt);
  s.new_menu_open.set(false);
  s.new_text.set({});
  s.new_composer_generation.set(s.new_composer_generation.peek() + 1);
  s.screen.set(TicketScreen{TicketScreen::Kind::NewTicket});
}

// Only the screen changes. Thread answers still under way then fail their shows_thread check and
// leave the thread as it is.
void back_to_list(const TicketsState& s) { s.screen.set(TicketScreen{}); }

void submit_ticket(const TicketsState& s) {
  std::string text = models::trimmed(s.new_text.peek());
  const Attachments& entries = s.new_attachments.peek();
  std::vector<wire::TicketAttachment> attachments = uploaded_of(entries);
  // White space alone is no text: "  " without an uploaded attachment sends nothing, while "  "
  // with one sends the attachment under an empty body.
  if (s.submitting.peek() || holds_send(entries) || (text.empty() && attachments.empty())) return;
  s.submitting.set(true);
  s.submit_error.set(std::nullopt);
  s.new_menu_open.set(false);

  // The request is complete before the task starts, so later changes to the text or the staged
  // list cannot reach it.
  wire::TicketSubmitRequest request;
  request.set_app("chat");
  request.set_email(identity::session_email());
  request.set_body(std::move(text));
  request.set_name(profile::load_own_profile().display_name.value_text().value_or(""));
  for (auto& attachment : attachments) *request.add_attachments() = std::move(attachment);
  veltra::spawn([s, request = std::move(request)]() -> veltra::Task<void> {
    auto opened = co_await api::send_new_ticket(request);
    // The text and attachments stay in the composer on failure, so the user can send them again.
    if (!opened) {
      s.submit_error.set(std::move(opened.error()));
      s.submitting.set(false);
      co_return;
    }
    s.new_text.set({});
    // Emptied without discard_ticket_attachments, unlike in start_new_ticket: these uploads have
    // gone out with the ticket.
    s.new_attachments.set({});
    s.new_composer_generation.set(s.new_composer_generation.peek() + 1);
    s.submitting.set(false);
    // The overlay's effect reads this value and calls load_my_tickets again, which is how the new
    // ticket enters the list.
    s.list_generation.set(s.list_generation.peek() + 1);
    // If the user has already moved to another screen, the finished submission must not pull them
    // away from it.
    if (s.screen.peek().kind == TicketScreen::Kind::NewTicket) back_to_list(s);
  });
}

void post_ticket_reply(const TicketsState& s) {
  const TicketScreen screen = s.screen.peek();
  std::string text = models::trimmed(s.reply_text.peek());
  const Attachments& entries = s.reply_attachments.peek();
  std::vector<wire::TicketAttachment> attachments = uploaded_of(entries);
  // A running status change blocks the reply too, since its answer may close the ticket.
  if (s.sending.peek() || s.status_updating.peek() || ticket_closed(s.thread.peek()) ||
      screen.kind != TicketScreen::Kind::Thread || holds_send(entries) ||
      (text.empty() && attachments.empty())) {
    return;
  }
  s.sending.set(true);
  s.thread_error.set(std::nullopt);
  s.reply_menu_open.set(false);
  const std::int64_t ticket_id = screen.ticket_id;
  veltra::spawn(
      [s, ticket_id, text = std::move(text), attachments = std::move(attachments)]() -> veltra::Task<void> {
        auto sent = co_await api::reply_to_ticket(ticket_id, text, attachments);
        // After a switch to another ticket the reply composer holds that ticket's draft, so an
        // answer for the old one must not clear it.
        if (s.screen.peek().shows_thread(ticket_id)) {
          if (sent) {
            s.reply_text.set({});
            s.reply_attachments.set({});
            s.reply_generation.set(s.reply_generation.peek() + 1);
            // Awaited while the sending flag is still up, so the composer stays disabled until the
            // refresh is through. If the refresh fails, the reply appears with a later round of
            // load_ticket_thread.
            co_await refresh_thread(s, ticket_id);
          } else {
            s.thread_error.set(std::move(sent.error()));
          }
        }
        s.sending.set(false);
      });
}

void send_ticket_reply(const TicketsState& s) {
  const TicketScreen screen = s.screen.peek();
  const auto& thread = s.thread.peek();
  // The overlay's effect calls this on every change it watches, including the ones made below, so
  // having nothing to do is the normal case. The sending check keeps those repeated calls from
  // starting a second reply.
  if (screen.kind != TicketScreen::Kind::Thread || !thread || !thread->ticket || ticket_closed(thread) ||
      s.sending.peek()) {
    return;
  }
  std::set<std::string> ids;
  std::vector<wire::TicketAttachment> attachments;
  for (const auto& entry : s.reply_attachments.peek()) {
    // ready() has to imply an upload record, which is dereferenced below without a further check.
    if (!entry.ready()) continue;
    ids.insert(entry.id);
    attachments.push_back(*entry.uploaded);
  }
  if (ids.empty()) return;
  s.sending.set(true);
  s.thread_error.set(std::nullopt);
  const std::int64_t ticket_id = screen.ticket_id;
  veltra::spawn(
      [s, ticket_id, ids = std::move(ids), attachments = std::move(attachments)]() -> veltra::Task<void> {
        // The body is empty on purpose: text being typed in the reply composer is not sent along
        // and stays there.
        auto sent = co_await api::reply_to_ticket(ticket_id, "", attachments);
        if (s.screen.peek().shows_thread(ticket_id)) {
          if (sent) {
            // Entries staged meanwhile stay.
            s.reply_attachments.with_mut([&](Attachments& entries) {
              std::erase_if(entries, [&](const PendingTicketAttachment& e) { return ids.contains(e.id); });
            });
            s.reply_generation.set(s.reply_generation.peek() + 1);
            co_await refresh_thread(s, ticket_id);
          } else {
            s.thread_error.set(std::move(sent.error()));
            // Only the entries of this attempt are marked, by id, because the list may have
            // changed during the request. Their status also makes holds_send refuse a reply by
            // hand.
            s.reply_attachments.with_mut([&](Attachments& entries) {
              for (auto& entry : entries) {
                if (!ids.contains(entry.id)) continue;
                entry.status = std::string(kWaitingForConnection);
                entry.waiting = true;
              }
            });
          }
        }
        s.sending.set(false);
      });
}

void change_ticket_status(const TicketsState& s, std::int64_t ticket_id, std::string status) {
  if (s.status_updating.peek()) return;
  s.status_updating.set(true);
  s.thread_error.set(std::nullopt);
  s.reply_menu_open.set(false);
  veltra::spawn([s, ticket_id, status = std::move(status)]() -> veltra::Task<void> {
    auto changed = co_await api::send_ticket_status(ticket_id, status);
    if (s.screen.peek().shows_thread(ticket_id)) {
      if (changed) {
        // Nothing changes before the service answers. The ticket it returns then replaces the
        // shown one whole, while the messages, cursor and has_more stay.
        s.thread.with_mut([&](std::optional<TicketThread>& thread) {
          if (thread) thread->ticket = *changed;
        });
        // The list behind the thread gets the same record, so its row shows the new status and
        // position when the user goes back.
        s.tickets.with_mut([&](std::vector<wire::Ticket>& tickets) { replace_ticket(tickets, *changed); });
      } else {
        s.thread_error.set(std::move(changed.error()));
      }
    }
    s.status_updating.set(false);
  });
}

}  // namespace tavik::support_tickets
