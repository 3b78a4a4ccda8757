#pragma once
// The open conversation: one chat's message list and the signals that
// describe it (its key, local ids, paging cursor and flags, last-seen
// record, send start times) as one handle, made by the view that shows the
// chat and registered here while it does. Live messages come in through
// merge_live, which the realtime message arm calls for every chat: merged
// into the handle's list when a view shows the chat, else into the chat's
// stored list, so the chat opens with them. Also what the view and its areas
// start in it: the open chat's effects and history pages, the own notes'
// notes, sends and gifts. Per account. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/chat_view/conversation/inbound_merge.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/global_state.h"
#include "veltra/vdom/signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::conversation {

using chat_view::ChatMessageList;

namespace detail {
inline std::optional<std::string> no_history_request() { return std::nullopt; }
}  // namespace detail

// The signals of one open chat. A copy is a handle to the same signals.
struct Conversation {
  veltra::Signal<ChatMessageList> messages;
  // The key the chat's stores and requests use: the chat id ("home" the
  // Home feed, "self" the own notes), a DM's room once known.
  veltra::Signal<std::string> chat_key;
  // The next local id a new record takes.
  veltra::Signal<std::uint32_t> next_local_id;
  // The last-seen mark when the chat opened, and the record that held it
  // (none when it was not in the list).
  veltra::Signal<std::optional<std::uint32_t>> last_seen_message_id;
  veltra::Signal<std::optional<wire::ChatMessage>> last_seen_record;
  // Local id -> when its send started, in Unix ms; and a count of sends.
  veltra::Signal<std::map<std::uint32_t, std::int64_t>> send_started_ms;
  veltra::Signal<std::uint32_t> send_tick;
  // History paging: the older-history cursor (0: nothing older to fetch),
  // an older page in flight, and whether the latest page has been applied.
  veltra::Signal<std::uint64_t> history_cursor;
  veltra::Signal<bool> loading_older;
  veltra::Signal<bool> first_page_loaded;
  // The reader reached the top of the rows shown and older ones are wanted
  // (ask_older_page), until the open conversation takes the request.
  veltra::Signal<bool> older_page_request;

  bool operator==(const Conversation&) const = default;
};

// The last merge into the open list: the list's stamp before and after, and
// what the merge learnt of the list it left.
struct MergedList {
  std::uint64_t from = 0;
  std::uint64_t stamp = 0;
  chat_view::ListFacts facts;

  // Whether the version stamped `list_stamp` is the one the merge left.
  bool left(std::uint64_t list_stamp) const { return list_stamp != 0 && stamp == list_stamp; }
};

// Whether `list` is what the last merge left of the version stamped `from`.
bool merged_from(const MergedList& merged, std::uint64_t from, const chat_local::SharedMessages& list);

// The last save of the open list: the chat, the save's stamp, and the
// list's change count then. While the chat's pending list is still that
// save and the open list has not changed since, the two are the same list:
// a save would change nothing, and a change to the open list changes the
// pending one with it instead of saving a copy of thousands of messages.
struct SavedList {
  std::string chat;
  std::uint64_t stamp = 0;
  std::uint64_t changes = 0;
};

bool pending_is_view_list(const std::optional<SavedList>& saved, std::string_view chat,
                          std::uint64_t changes);

// The next local id of the open list: never one the list already holds,
// whatever merged into it. Takes it (next_local_id moves past it).
std::uint32_t take_local_id(const Conversation& conversation);

// An outgoing record as a send shows it at once: "now", delivered, the
// nonce and the send time (Unix ms, kept in seconds), no server id.
wire::ChatMessage optimistic_record(std::uint32_t id, const std::string& body,
                                    const std::optional<std::string>& reply, const std::string& nonce,
                                    std::int64_t now_ms);

// Shows an outgoing record at once; every composer path appends through it.
// In the open list while `conversation` is live (a fresh local id, and its
// send's start at `now_ms` when `send_started`); else at the end of
// `stored_chat`'s stored list (the id past the list's highest), so a send
// that outlived its view still shows when the chat opens; else nowhere (an
// empty `stored_chat`: the own notes keep their note elsewhere). Gives the
// record's local id, 0 when it went nowhere.
std::uint32_t append_outgoing(const Conversation& conversation, std::string_view stored_chat,
                              wire::ChatMessage record, std::int64_t now_ms, bool send_started = true);

// The outgoing records sent with these nonces take the texts given for them
// (an upload's lasting address in place of its placeholder, a failure): in
// the open list while `conversation` is live, else in `stored_chat`'s stored
// list. The list they changed in is then stored under `stored_chat`; an
// empty `stored_chat` stores nothing (the own notes keep their note
// elsewhere, and an open list is also stored as it changes).
void set_outgoing_texts(const Conversation& conversation, std::string_view stored_chat,
                        const std::map<std::string, std::string, std::less<>>& texts);
// The outgoing record sent with `nonce` goes, from the open list while
// `conversation` is live, else from `stored_chat`'s stored list.
void remove_outgoing(const Conversation& conversation, std::string_view stored_chat, std::string_view nonce);

// The open list's message with this local id, a copy; none when the list
// holds none or the view is gone. A change to it comes back through
// replace_message.
std::optional<wire::ChatMessage> open_message(const Conversation& conversation, std::uint32_t local_id);
// The message with `record`'s local id and server id becomes `record`, the
// list kept in order: in the open list while `conversation` shows
// `chat_key` (then stored under that key unless `store` is false), else in
// `chat_key`'s stored list. False, and nothing changes, when no message is
// both.
bool replace_message(const Conversation& conversation, std::string_view chat_key,
                     const wire::ChatMessage& record, bool store = true);

// Whether the two lists hold the same messages, field for field, in order.
bool same_messages(const std::vector<wire::ChatMessage>& a, const std::vector<wire::ChatMessage>& b);
// The list the parent screen holds for the chat ("home"'s, the held own
// notes') becomes the open one, unless the two are the same already. Whether
// it did.
bool show_given_list(const Conversation& conversation, const ChatMessageList& given);

// The reader reached the top of the rows shown: older ones are wanted. The
// open conversation shows rows its list holds above them, else loads the
// page older than its cursor once the cursor is known.
void ask_older_page(const Conversation& conversation);

// A local line: "now", own and delivered, no server id or nonce.
wire::ChatMessage local_chat_line(std::uint32_t local_id, std::string_view line);

// The handle is live and shows `chat_key`'s list.
bool shows_chat(const Conversation& conversation, std::string_view chat_key);

// Appends a local line (local id one above the largest stored) to the chat's
// stored list.
void append_local_chat_line(std::string_view chat_id, std::string_view line);
// Appends a local line to the chat: to the conversation's list when it still
// shows that chat (its next local id, stored at once), else to the chat's
// stored list.
void append_chat_line(const Conversation& conversation, std::string_view chat_id, std::string_view line);

// What the owner keeps of an open chat beside its signals.
struct OpenRecord {
  Conversation handle;
  std::string chat_id;  // as the view was given it
  std::string group_id;
  bool is_group = false;
  std::optional<SavedList> saved;
  MergedList merged;
  // The chat was kept current since its last latest page: the view skips
  // its first fetch of that page.
  bool opened_current = false;
};

// How a view opens its chat. The functions run once, on the first render.
struct Opening {
  std::string chat_id;
  std::string group_id;
  bool is_group = false;
  std::function<std::string()> chat_key;
  std::function<chat_local::SharedMessages(const std::string& chat_key)> messages;
  std::function<std::optional<std::uint32_t>(const std::string& chat_key)> last_seen_mark;
};

// Makes the handle in the calling component, in a fixed order, and keeps it
// registered until the component goes. A chat kept current since its last
// latest page (note_latest_page) opens with that page's paging state.
Conversation use_conversation(const Opening& opening);

// The record of the open handle whose list is `messages`; none when no
// mounted view holds it.
std::shared_ptr<OpenRecord> open_record_of(const veltra::Signal<ChatMessageList>& messages);

// The chat a key loads, stores and subscribes: none for "home" and the
// empty key; "self" as the own notes chat, none while signed out, held or
// showing the System view.
std::optional<std::string> store_chat(std::string_view chat_key);

// What the realtime channel delivered for `chat`, merged: with a view
// showing the chat, every message waiting in LIVE_MESSAGES is taken into its
// open list (in place, stored with it, the chat read up to them); with none,
// the newest delivered message goes into the chat's stored list, unread,
// and stays waiting for a view (which skips what its list holds). The own
// notes room with no view showing it is left to the notes sync.
void merge_live(std::string_view chat);

// A message this account is about to send to `chat` from outside that
// chat's view (a forward) shows at once, as a typed one does: in the view
// that shows the chat, else at the end of the chat's stored list, so it is
// there when the chat opens.
struct OwnSend {
  Conversation conversation;  // the view's handle; one that shows nothing for the stored list
  std::string chat;
  std::uint32_t local_id = 0;
  std::string body;
  std::string nonce;
};
OwnSend show_own_send(std::string_view chat, const std::string& body, const std::string& nonce);
// Its answer settles it where it is: accepted, it takes its server id and
// place and joins the chat's row (merge_own_sent); refused as forbidden or
// as a blocked mention, it goes; refused for good otherwise, it stays, not
// delivered, with the refusal's text; anything else (the outbox sends it
// later) leaves it as it is.
void settle_own_send(const OwnSend& send, const api::SendChatResult& result);

// A message this account sent to `chat` from outside that chat's view (a
// forward), accepted as `server_id`: taken in as the realtime channel's copy
// of it would be, so the chat's open view and its row show it at once.
void merge_own_sent(std::string_view chat, std::string_view body, std::string_view nonce,
                    std::int64_t server_id);

// The service deleted message `server_id` of `chat`: it reads as deleted in
// the chat's open view, else in its stored list (which every delivered
// message reached, so a view opened later skips the delivered copy). The
// own notes room is left to the notes sync.
void apply_deleted(std::string_view chat, std::int64_t server_id);

// A send of this account that left the outbox was refused for good: the
// open view of `chat` marks the record with `nonce` as after a refusal of its
// own send ("not sent — {reason}") and stores its list. The outbox marked
// the chat's stored list already, which a view opened later shows.
void mark_send_refused(std::string_view chat, std::string_view nonce, std::string_view reason);

// An own message of the open chat that did not go ("not sent — {reason}")
// is sent again: its tries start over and it goes after what the chat sent
// meanwhile, settled as a typed message is (once accepted it takes the
// service's place in the list).
void retry_unsent(const Conversation& conversation, std::uint32_t local_id);
// Or it is removed: out of the outbox and the list, never to be sent.
void remove_unsent(const Conversation& conversation, std::uint32_t local_id);
// A send of this account that left from elsewhere (the outbox) was accepted
// as `server_id`, filed under `sent_chat` (a provisional direct message's
// room; empty: `chat`): its record with `nonce` takes the service's id, time
// and place, and `body`, what was sent (an upload's placeholder left as the
// uploaded file), as the chat's own send settles one (send_settle.h), in the
// view that shows `chat`, else in the stored list.
void settle_accepted_elsewhere(std::string_view chat, std::string_view sent_chat, std::string_view nonce,
                               std::int64_t server_id, std::string_view body);

// The open chat's user saw what came in up to `server_id`: the chat counts
// as opened now and the service hears it was read.
void mark_read(const OpenRecord& record, std::string_view chat, std::optional<std::int64_t> server_id);

// The latest page of `chat` was applied, leaving the older-history cursor
// at `cursor`: from now on live messages keep the chat current, until the
// realtime channel opens a new session.
void note_latest_page(std::string_view chat, std::uint64_t cursor);
// A new realtime session: what came while there was none is unknown.
void forget_currency();
bool is_current(std::string_view chat);

// A note for the own notes chat, as a send in the own notes or Home hands it
// to the note sender the shell fills: its text, the text of the message it
// replies to, the chat it was written in ("self" or "home"; empty for a copy
// made elsewhere, such as a forward) and the client nonce of the record the
// view shows for it (empty: none).
struct SelfNote {
  std::string text;
  std::optional<std::string> reply_text;
  std::string chat_id;
  std::string nonce;
  bool operator==(const SelfNote&) const = default;
};

// What the open conversation does for as long as a view shows it: it stores
// its list as it changes, loads its pages (the latest on open and after each
// refresh, the one around the message the view was opened on), resolves a
// direct message's room, subscribes the chat and loads its pins and own
// reactions, merges what the realtime channel delivered, logs gifts, and
// keeps the chat's last-seen and read marks. The view calls it once, in its
// fixed place among its own effects; every task started here belongs to the
// view and is cancelled with it. Nothing is loaded, stored or subscribed for
// "home"; "self" stands for the own notes chat.
//
// What the view that shows the conversation keeps of it beside its list:
// the rows it renders, and the target of its last page-ending-at-a-message
// request, (chat key, message id).
struct HistoryWindow {
  veltra::Signal<chat_view::RowWindow> render_window;
  veltra::Signal<std::optional<std::pair<std::string, std::int64_t>>> last_target_request;
};

// What the view lends its conversation's effects: the rows it renders and
// its guard on the page around a message, the message it was opened on, and
// a listener told each effect's name as it runs (empty: none). And who is
// told what became of an older-page request (ask_older_page): taken, with
// the rows shown and the cursor then; or waiting with nothing to show (no
// rows above the window, no cursor yet). Empty: nobody.
struct OpenView {
  HistoryWindow window;
  std::optional<std::uint64_t> focus_message_id;
  std::function<void(std::string_view)> trace;
  std::function<void(const chat_view::RowWindow& shown, std::uint64_t cursor)> older_taken;
  std::function<void()> older_waits;
};

// Registers the conversation's effects for the calling view, whose handle
// `c` was made with use_conversation.
void use_open_conversation(const Conversation& c, const OpenView& view);

// Fetches the newest 100 rows of `chat` (the resolved chat key) and merges
// them into `c.messages` (keeping unsent and young records), stores the
// list, raises the chat's last-delivered mark and reports read up to the
// newest row by someone else. The first answer also sets `history_cursor`,
// `first_page_loaded` and the seen map. A page the service could not give
// (5xx, 429, lost in transport) is asked for again a few times, 1 to 8 s
// apart, while the view shows the chat.
veltra::Task<void> load_chat_history_page(Conversation c, std::string chat);

// The chat key whose latest page was asked for last, while it is in flight.
// Each view keeps its own guard against a second request; this one is for
// whoever looks on. The latest-page task releases it however it ends (an
// answer, a failure, or the view closing and cancelling it).
inline veltra::GlobalState<std::optional<std::string>> LAST_HISTORY_REQUEST{detail::no_history_request};

// Sends. The first half of a send shows its record at once
// (append_outgoing); the detached task sends it and settles the record by
// the answer (send_task.h), in the live handle, or in the chat's stored list
// once nothing holds it.
struct SendTaskInput {
  std::optional<std::int64_t> reply_to;
  std::string body;
  std::string nonce;
  std::string chat_id;  // the chat key when the send started
  std::uint32_t local_id = 0;
  Conversation conversation;
  // A blocked mention, after its record went: the refusal's text.
  veltra::Callback<std::string> on_mention_blocked;
};

// Spawns the send detached; returns at once.
void start_send_task(SendTaskInput input);

// Spawns the send of a shared contact or place detached (no reply); settled
// by settle_shared_send.
void start_shared_send(SendTaskInput input);

// Applies the answer to the conversation, or to the stored list once no view
// holds it.
void settle_send(const SendTaskInput& input, const api::SendChatResult& result);

// Gifting a card in a chat: the card moves to the recipient first, then the
// announcement goes out as a message (gift_send.h). What the card picker
// hands over:
struct GiftSelection {
  std::string recipient_id;  // account id
  std::string display;       // how the selection reads in the announcement
  std::string chat_id;
  std::int32_t card_id = 0;
  bool golden = false;
  std::string card_name;
  std::uint64_t card_number = 0;  // the catalogue number the announcement shows
  bool operator==(const GiftSelection&) const = default;
};

// "You gifted {display} {card} Brainrot ({short number})."
std::string gift_announcement(const GiftSelection& selection);

// The picker's gift action: after the PIN when the card switch asks for it.
void confirm_and_gift(const Conversation& conversation, GiftSelection selection);

}  // namespace tavik::conversation
