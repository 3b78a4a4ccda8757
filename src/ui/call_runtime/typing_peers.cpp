#include "src/ui/call_runtime/typing_peers.h"

#include "src/ui/local_store/saturating.h"

namespace tavik::call_runtime {

namespace {

using Channels = decltype(TypingPeers::by_channel);

void prune_expired(Channels& peers, std::int64_t now_ms) {
  for (auto channel = peers.begin(); channel != peers.end();) {
    std::erase_if(channel->second, [&](const auto& entry) { return entry.second <= now_ms; });
    channel = channel->second.empty() ? peers.erase(channel) : std::next(channel);
  }
}

bool has_expired(const Channels& peers, std::int64_t now_ms) {
  for (const auto& [channel, accounts] : peers) {
    for (const auto& [account, expiry] : accounts) {
      if (expiry <= now_ms) return true;
    }
  }
  return false;
}

}  // namespace

void prune_typing_peers(std::int64_t now_ms) {
  if (!has_expired(TYPING_PEERS.peek().by_channel, now_ms)) return;
  TYPING_PEERS.with_mut([&](TypingPeers& typing) { prune_expired(typing.by_channel, now_ms); });
}

void note_typing(std::string_view channel_id, std::string_view account_id, bool is_typing,
                 std::int64_t now_ms) {
  TYPING_PEERS.with_mut([&](TypingPeers& typing) {
    Channels& peers = typing.by_channel;
    prune_expired(peers, now_ms);
    if (is_typing) {
      auto channel = peers.find(channel_id);
      if (channel == peers.end())
        channel = peers.emplace(std::string(channel_id), Channels::mapped_type()).first;
      channel->second.insert_or_assign(std::string(account_id),
                                       local_store::saturating_add(now_ms, kTypingLifetimeMs));
      return;
    }
    auto channel = peers.find(channel_id);
    if (channel == peers.end()) return;
    if (auto entry = channel->second.find(account_id); entry != channel->second.end())
      channel->second.erase(entry);
    if (channel->second.empty()) peers.erase(channel);
  });
}

}  // namespace tavik::call_runtime
