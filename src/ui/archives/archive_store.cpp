#include "src/ui/archives/archive_store.h"

#include <algorithm>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/archives/proto/archive_records.pb.h"

namespace tavik::archives {

namespace {

namespace pb = store;

void fill(pb::ArchiveChatRecord& out, const ArchiveChat& chat) {
  out.set_id(chat.id);
  out.set_source(std::string(source_name(chat.source)));
  out.set_title(chat.title);
  out.set_current_user(chat.current_user);
  out.set_imported_at(chat.imported_at);
  out.mutable_messages()->Reserve(static_cast<int>(chat.messages.size()));
  for (const auto& m : chat.messages) {
    auto& record = *out.add_messages();
    record.set_id(m.id);
    record.set_timestamp(m.timestamp);
    record.set_time_label(m.time_label);
    record.set_sender(m.sender);
    record.set_body(m.body);
    record.set_is_system(m.is_system);
    if (m.media_label) record.set_media_label(*m.media_label);
    if (m.reply_to_id) record.set_reply_to_id(*m.reply_to_id);
  }
  out.set_cloud_synced(chat.cloud_synced);
}

ArchiveChat chat_of(const pb::ArchiveChatRecord& record, ArchiveSource source) {
  ArchiveChat chat{.id = record.id(),
                   .source = source,
                   .title = record.title(),
                   .current_user = record.current_user(),
                   .imported_at = record.imported_at(),
                   .messages = {},
                   .cloud_synced = record.cloud_synced()};
  chat.messages.reserve(static_cast<std::size_t>(record.messages_size()));
  for (const auto& m : record.messages()) {
    chat.messages.push_back(ArchiveMessage{
        .id = m.id(),
        .timestamp = m.timestamp(),
        .time_label = m.time_label(),
        .sender = m.sender(),
        .body = m.body(),
        .is_system = m.is_system(),
        .media_label = m.has_media_label() ? std::optional<std::string>(m.media_label()) : std::nullopt,
        .reply_to_id = m.has_reply_to_id() ? std::optional<std::uint32_t>(m.reply_to_id()) : std::nullopt});
  }
  return chat;
}

pb::ArchiveChatsList list_record(const std::vector<ArchiveChat>& chats) {
  pb::ArchiveChatsList list;
  list.mutable_entries()->Reserve(static_cast<int>(chats.size()));
  for (const auto& chat : chats) fill(*list.add_entries(), chat);
  return list;
}

std::vector<ArchiveChat> chats_of(const pb::ArchiveChatsList& list, ArchiveSource source) {
  std::vector<ArchiveChat> chats;
  chats.reserve(static_cast<std::size_t>(list.entries_size()));
  for (const auto& record : list.entries()) chats.push_back(chat_of(record, source));
  return chats;
}

pb::CloudArchiveMetaList index_record(const std::vector<CloudArchiveMeta>& index) {
  pb::CloudArchiveMetaList list;
  for (const auto& meta : index) {
    auto& record = *list.add_entries();
    record.set_id(meta.id);
    record.set_source(meta.source);
    record.set_display_name(meta.display_name);
    record.set_participant_count(meta.participant_count);
    record.set_message_count(meta.message_count);
    record.set_byte_size(meta.byte_size);
    record.set_created_at_ms(meta.created_at_ms);
    record.set_last_opened_at_ms(meta.last_opened_at_ms);
  }
  return list;
}

std::vector<CloudArchiveMeta> metas_of(const pb::CloudArchiveMetaList& list) {
  std::vector<CloudArchiveMeta> index;
  index.reserve(static_cast<std::size_t>(list.entries_size()));
  for (const auto& r : list.entries()) {
    index.push_back(CloudArchiveMeta{.id = r.id(),
                                     .source = r.source(),
                                     .display_name = r.display_name(),
                                     .participant_count = r.participant_count(),
                                     .message_count = r.message_count(),
                                     .byte_size = r.byte_size(),
                                     .created_at_ms = r.created_at_ms(),
                                     .last_opened_at_ms = r.last_opened_at_ms()});
  }
  return index;
}

}  // namespace

std::vector<ArchiveChat> load_archive_chats(ArchiveSource source) {
  auto list = app_client_store::get_value<pb::ArchiveChatsList>(archive_list_key(source));
  if (!list) return {};
  return chats_of(*list, source);
}

void save_archive_chats(ArchiveSource source, const std::vector<ArchiveChat>& chats) {
  app_client_store::set_value(archive_list_key(source), list_record(chats));
}

std::vector<CloudArchiveMeta> load_cloud_archive_index(ArchiveSource source) {
  auto list = app_client_store::get_value<pb::CloudArchiveMetaList>(cloud_index_key(source));
  if (!list) return {};
  return metas_of(*list);
}

void save_cloud_archive_index(ArchiveSource source, const std::vector<CloudArchiveMeta>& index) {
  app_client_store::set_value(cloud_index_key(source), index_record(index));
}

void upsert_cloud_archive_index(ArchiveSource source, const CloudArchiveMeta& meta) {
  auto index = load_cloud_archive_index(source);
  std::erase_if(index, [&](const CloudArchiveMeta& entry) { return entry.id == meta.id; });
  index.push_back(meta);
  save_cloud_archive_index(source, index);
}

bool has_archives(ArchiveSource source) {
  return !load_archive_chats(source).empty() || !load_cloud_archive_index(source).empty();
}

std::string encode_archive_chats(const std::vector<ArchiveChat>& chats) {
  return list_record(chats).SerializeAsString();
}

std::expected<std::vector<ArchiveChat>, std::string> decode_archive_chats(std::string_view bytes,
                                                                          ArchiveSource source) {
  pb::ArchiveChatsList list;
  if (!list.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return std::unexpected(std::string("not an ArchiveChatsList"));
  return chats_of(list, source);
}

std::string encode_cloud_archive_index(const std::vector<CloudArchiveMeta>& index) {
  return index_record(index).SerializeAsString();
}

std::expected<std::vector<CloudArchiveMeta>, std::string> decode_cloud_archive_index(std::string_view bytes) {
  pb::CloudArchiveMetaList list;
  if (!list.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())))
    return std::unexpected(std::string("not a CloudArchiveMetaList"));
  return metas_of(list);
}

}  // namespace tavik::archives
