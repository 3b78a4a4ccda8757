/*
 * Turns gift messages in a chat into entries of the economy's activity log. A full pass goes
 * through a chat's whole list and remembers the list's stamp, so an unchanged list is skipped next
 * time. A pass over changed messages builds on that stamp and moves it forward, and does nothing
 * unless a full pass came first. Both end in the same per-message filter.
 */
#include "src/ui/chat_view/conversation/gift_activity.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client_store/string_hash.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/gift_notice.h"
#include "src/ui/brainrot_catalog/gold_text.h"
#include "src/ui/local_store/gift_log.h"
#include "src/ui/state/economy/brainrot_activity.h"
#include "veltra/vdom/global_state.h"

namespace tavik::chat_view {

namespace {

struct GoneThrough {
  std::uint64_t stamp = 0;
  bool is_group = false;
};
// Each chat's list as last gone through.
veltra::GlobalState<app_client_store::StringMap<GoneThrough>> GONE_THROUGH;

void log_gift(const wire::ChatMessage& m, bool is_group) {
  // A record without a server id is passed over, as that id is the key a gift is marked under.
  if (!m.has_server_message_id() || m.text().find("You gifted ") == std::string::npos) return;
  if (!m.is_outgoing() && is_group) return;
  // Marked only after the filters above, so a message they turn away uses up no mark.
  if (!local_store::mark_gift_logged(m.server_message_id())) return;
  const auto card = body_markers::resolve_mention_target(m.text());
  if (m.is_outgoing()) {
    // Without a card the title reads "Gifted a Brainrot" and the rate is that of 0 gold.
    const std::string name = card ? std::string(card->name) : "a";
    const std::string rate = brainrot_catalog::format_gold_per_hour(card ? card->gold_per_hour : 0);
    const auto recipient = card ? body_markers::extract_marker_field(m.text(), card->name) : std::nullopt;
    economy::record_brainrot_activity(
        "GIFT", "Gifted " + name + " Brainrot",
        recipient && !recipient->empty() ? "to " + *recipient + " · " + rate : rate);
  } else {
    const std::string sender = m.has_sender_name() && !m.sender_name().empty() ? m.sender_name() : "Someone";
    economy::record_brainrot_activity(
        "GIFT", card ? "Received " + std::string(card->name) + " Brainrot" : "Received a Brainrot",
        "from " + sender);
  }
}

}  // namespace

void log_gift_activity(const std::vector<wire::ChatMessage>& messages, bool is_group) {
  for (const auto& m : messages) log_gift(m, is_group);
}

void log_chat_gift_activity(std::string_view chat, const chat_local::SharedMessages& messages,
                            bool is_group) {
  auto& gone = *GONE_THROUGH;
  auto it = gone.find(chat);
  // Stamp 0 never counts as gone through. A changed is_group also forces a new pass, since it
  // decides whether received gifts are logged.
  if (it != gone.end() && messages.stamp() != 0 && it->second.stamp == messages.stamp() &&
      it->second.is_group == is_group)
    return;
  log_gift_activity(messages, is_group);
  const GoneThrough now{messages.stamp(), is_group};
  if (it != gone.end()) {
    it->second = now;
  } else {
    gone.emplace(std::string(chat), now);
  }
}

void log_changed_gift_activity(std::string_view chat, std::uint64_t before,
                               const chat_local::SharedMessages& after,
                               const std::vector<std::int64_t>& server_ids, bool is_group,
                               bool each_on_one_message) {
  auto& gone = *GONE_THROUGH;
  const auto it = gone.find(chat);
  // On a mismatch the old stamp stays, so this change is left to the next full pass.
  if (it == gone.end() || before == 0 || it->second.stamp != before || it->second.is_group != is_group)
    return;
  const auto named = [&](const wire::ChatMessage& m) {
    return m.has_server_message_id() &&
           std::find(server_ids.begin(), server_ids.end(), m.server_message_id()) != server_ids.end();
  };
  if (each_on_one_message) {
    // New messages sit at the end of a list of thousands.
    std::vector<std::int64_t> left(server_ids);
    std::sort(left.begin(), left.end());
    // A repeated id would keep the count below out of reach and the scan running to the list's
    // start: {9, 5, 9} becomes {5, 9}, and two matches end it.
    left.erase(std::unique(left.begin(), left.end()), left.end());
    std::vector<const wire::ChatMessage*> found;
    for (auto m = after.list().rbegin(); m != after.list().rend() && found.size() < left.size(); ++m) {
      if (named(*m)) found.push_back(&*m);
    }
    // Found newest first, logged in list order.
    for (auto m = found.rbegin(); m != found.rend(); ++m) log_gift(**m, is_group);
  } else {
    for (const auto& m : after) {
      if (named(m)) log_gift(m, is_group);
    }
  }
  it->second.stamp = after.stamp();
}

}  // namespace tavik::chat_view
