/*
 * Searches the messages already cached on this device, in two steps. Building walks the chat list
 * entries and flattens their cached messages into two parallel lists, one of lower-cased texts and
 * one of ready-made hits. Searching scans the texts and copies the hits at the matching positions.
 * A corpus is a snapshot, so messages cached later are found only after a new build.
 */
#include "src/ui/chat_list/chat_list_screen/own_search.h"

#include "src/models/fold_case.h"
#include "src/ui/body_markers/preview.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"

namespace tavik::chat_list {

namespace {

// `base` carries what all hits of one chat share; each message adds its preview, id and time to a
// copy.
void add_chat(OwnSearchCorpus& corpus, const OwnSearchHit& base) {
  const std::vector<wire::ChatMessage>* messages = chat_local::cached_chat_messages_view(base.chat_id);
  if (!messages) return;
  for (const wire::ChatMessage& m : *messages) {
    if (m.text().empty()) continue;
    OwnSearchHit hit = base;
    hit.preview = body_markers::chat_preview_text(m.text());
    // The server's id wins where there is one; otherwise the local id is widened to the same type.
    hit.message_id = m.has_server_message_id() ? m.server_message_id() : static_cast<std::int64_t>(m.id());
    hit.time = m.sent_at_ts();
    corpus.hits.push_back(std::move(hit));
    // Pushed together with the hit, since the search pairs the two lists by index.
    corpus.folded.push_back(models::fold_case(m.text()));
  }
}

}  // namespace

OwnSearchCorpus build_own_search_corpus(const std::vector<ChatListEntry>& entries) {
  OwnSearchCorpus corpus;
  const GroupChannelsCacheMap& channels = GROUP_CHANNELS_CACHE.read();
  for (const ChatListEntry& e : entries) {
    if (!e.is_group) {
      add_chat(corpus, {.chat_id = e.id, .chat_title = e.title, .avatar_name = e.title});
      continue;
    }
    const auto found = channels.entries().find(e.id);
    // A group whose channels are not cached adds nothing.
    if (found == channels.entries().end()) continue;
    for (const wire::ChannelRecord& c : found->second.entries()) {
      add_chat(corpus, {.chat_id = c.channel_uuid(),
                        .channel_name = channel_display_name(c.name()),
                        .chat_title = e.title,
                        .avatar_name = e.title,
                        .group = std::pair{e.id, e.title},
                        .is_group = true});
    }
  }
  return corpus;
}

std::vector<OwnSearchHit> own_chats_search(const OwnSearchCorpus& corpus, std::string_view query) {
  std::vector<OwnSearchHit> hits;
  if (query.empty()) return hits;
  for (std::size_t i = 0; i < corpus.folded.size(); ++i) {
    // A plain substring test: "ose" finds "roses are red". The query must be folded like the
    // texts, or capitals in it would never match.
    if (corpus.folded[i].find(query) != std::string::npos) hits.push_back(corpus.hits[i]);
  }
  return hits;
}

}  // namespace tavik::chat_list
