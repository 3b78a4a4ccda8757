#pragma once
// Messages the outbox's resend found refused for good, per chat id: the
// resend marks the chat's stored list at once (mark_local_send_failure), and
// the chat's open view takes its entries from here to mark the rows it shows
// ("not sent — {reason}", as after a refusal of its own send). An entry stays
// until a view of its chat takes it. Per-account: the sign-out reset empties
// it. Main thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::api {

struct OutboxRefusal {
  std::string nonce;
  std::string reason;
  bool operator==(const OutboxRefusal&) const = default;
};

using OutboxRefusals = std::map<std::string, std::vector<OutboxRefusal>, std::less<>>;

inline veltra::GlobalSignal<OutboxRefusals> OUTBOX_REFUSALS{[] { return OutboxRefusals{}; }};

inline void note_outbox_refusal(std::string_view chat_id, std::string_view nonce, std::string_view reason) {
  OUTBOX_REFUSALS.with_mut([&](OutboxRefusals& refusals) {
    refusals[std::string(chat_id)].push_back({std::string(nonce), std::string(reason)});
  });
}

}  // namespace tavik::api
