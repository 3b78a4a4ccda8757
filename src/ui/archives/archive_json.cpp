/*
 * Converts archive records to JSON text and back. Reading parses the text strictly, lines the
 * members up with a key table in struct_fields, and takes them out by index through a FieldReader,
 * which keeps the first error so that callers can read on and check once at the end. The slots are
 * pointers into the parsed value, which must therefore outlive the reading. Chats are written by
 * hand through ArchiveChatJsonWriter, whose begin, add and finish must run in that order on one
 * string; descriptors go through nlohmann's ordered_json.
 */
#include "src/ui/archives/archive_json.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>

#include "src/models/json_type_text.h"
#include "src/models/strict_json.h"
#include "src/models/utf8.h"

namespace tavik::archives {

namespace {

using nlohmann::json;
using Fields = std::vector<const json*>;  // null: the optional key is missing

// A key's position is both the index that chat_from_value passes to its FieldReader and the key's
// place in the array form, so a new order here must be matched there. The first six keys are
// required; an optional key can only stand after them.
constexpr std::array<std::string_view, 7> kChatKeys{"id",          "source",   "title",       "current_user",
                                                    "imported_at", "messages", "cloud_synced"};
constexpr std::array<std::string_view, 8> kMessageKeys{"id",   "timestamp", "time_label",  "sender",
                                                       "body", "is_system", "media_label", "reply_to_id"};
constexpr std::array<std::string_view, 8> kMetaKeys{
    "id",        "source",        "display_name",     "participant_count", "message_count",
    "byte_size", "created_at_ms", "last_opened_at_ms"};

// The values of a struct's keys, by name from an object or by position from
// an array. The first `required` keys must be there; the rest may be missing.
std::expected<Fields, std::string> struct_fields(const json& value, std::string_view shape,
                                                 std::span<const std::string_view> keys,
                                                 std::size_t required) {
  // Slots start as null pointers, so a key that is not there can be told from a JSON null, which
  // has a pointer of its own.
  Fields fields(keys.size(), nullptr);
  if (value.is_object()) {
    // The known keys are looked up rather than the object walked, so extra members cause no error
    // here, while an extra array element does.
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto found = value.find(keys[i]);
      if (found != value.end()) fields[i] = &*found;
    }
  } else if (value.is_array()) {
    // The length is settled before any slot is filled, which keeps the loop below within `fields`.
    // With 6 of 8 keys required, as for a message, 6 to 8 elements pass and 5 or 9 fail; the error
    // names the full 8 either way.
    if (value.size() < required || value.size() > keys.size()) {
      return std::unexpected(fmt::format("invalid length {}, expected struct {} with {} elements",
                                         value.size(), shape, keys.size()));
    }
    for (std::size_t i = 0; i < value.size(); ++i) fields[i] = &value[i];
  } else {
    return std::unexpected(
        fmt::format("invalid type: {}, expected struct {}", models::json_type_text(value), shape));
  }
  return fields;
}

std::string field_error(std::string_view key, std::string_view what) {
  return fmt::format("field `{}`: {}", key, what);
}

// Reads one field; every reader names the key in its error.
class FieldReader {
 public:
  // The slots are kept by reference and the keys as a view, so both must live as long as the
  // reader.
  FieldReader(const Fields& fields, std::span<const std::string_view> keys) : fields_(fields), keys_(keys) {}

  const std::string& error() const { return error_; }
  // The error text doubles as the failure state, so an error must not be stored as an empty text.
  bool failed() const { return !error_.empty(); }

  // Gives null after an earlier failure as well as for a missing key, so one test serves callers
  // for both. A JSON null counts as present and comes back as a value, to be refused by the type
  // test that follows.
  const json* required(std::size_t i) {
    if (failed()) return nullptr;
    if (!fields_[i]) fail_missing(i);
    return fields_[i];
  }

  std::string text(std::size_t i) {
    const json* v = required(i);
    if (!v) return {};
    // The comma expression records the error first and then yields an empty default, which callers
    // drop once they see failed().
    if (!v->is_string())
      return fail(i, "invalid type: " + models::json_type_text(*v) + ", expected a string"), std::string{};
    return v->get<std::string>();
  }

  bool flag(std::size_t i) {
    const json* v = required(i);
    if (!v) return false;
    if (!v->is_boolean())
      return fail(i, "invalid type: " + models::json_type_text(*v) + ", expected a boolean"), false;
    return v->get<bool>();
  }

  std::int64_t i64(std::size_t i) {
    const json* v = required(i);
    return v ? i64_of(i, *v) : 0;
  }

  std::uint32_t u32(std::size_t i) {
    const json* v = required(i);
    return v ? u32_of(i, *v) : 0;
  }

  // The unsigned case must come first: is_number_integer is also true for unsigned values, and
  // 9223372036854775808 would then be converted to a negative number instead of being refused. A
  // number with a fraction is neither kind and gets the type error.
  std::int64_t i64_of(std::size_t i, const json& v) {
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return fail(i, "invalid value: integer `" + v.dump() + "`, expected i64"), 0;
      return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return fail(i, "invalid type: " + models::json_type_text(v) + ", expected i64"), 0;
  }

  std::uint32_t u32_of(std::size_t i, const json& v) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
      return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    // Reached by negative integers and by unsigned ones above 4294967295, so -1 and 4294967296 get
    // the range error, while 1.5 or a string falls through to the type error.
    if (v.is_number_integer()) return fail(i, "invalid value: integer `" + v.dump() + "`, expected u32"), 0;
    return fail(i, "invalid type: " + models::json_type_text(v) + ", expected u32"), 0;
  }

  // Missing and null both read as absent.
  const json* optional(std::size_t i) {
    if (failed() || !fields_[i] || fields_[i]->is_null()) return nullptr;
    return fields_[i];
  }

  // Keeps the first error and ignores later ones, so callers may go on reading after a failure
  // without losing its cause.
  void fail(std::size_t i, std::string_view what) {
    if (!failed()) error_ = field_error(keys_[i], what);
  }

 private:
  // Sets the error without a test, because required, its one caller, has already returned if an
  // earlier error is held.
  void fail_missing(std::size_t i) { error_ = fmt::format("missing field `{}`", keys_[i]); }

  const Fields& fields_;
  std::span<const std::string_view> keys_;
  std::string error_;
};

// Every field is read even after one fails, since the readers then return defaults; the partly
// filled message is dropped at the final check.
std::expected<ArchiveMessage, std::string> message_from_value(const json& value) {
  auto fields = struct_fields(value, "ArchiveMessage", kMessageKeys, 6);
  if (!fields) return std::unexpected(std::move(fields.error()));
  FieldReader r(*fields, kMessageKeys);
  ArchiveMessage m;
  m.id = r.u32(0);
  m.timestamp = r.i64(1);
  m.time_label = r.text(2);
  m.sender = r.text(3);
  m.body = r.text(4);
  m.is_system = r.flag(5);
  // An empty string is still a label; only a missing key or a null leaves media_label unset.
  if (const json* label = r.optional(6)) {
    if (label->is_string()) {
      m.media_label = label->get<std::string>();
    } else {
      r.fail(6, "invalid type: " + models::json_type_text(*label) + ", expected a string");
    }
  }
  // Zero is a valid reply id, so absence is decided by the pointer and not by the number.
  if (const json* reply = r.optional(7)) m.reply_to_id = r.u32_of(7, *reply);
  if (r.failed()) return std::unexpected(r.error());
  return m;
}

std::expected<ArchiveChat, std::string> chat_from_value(const json& value) {
  auto fields = struct_fields(value, "ArchiveChat", kChatKeys, 6);
  if (!fields) return std::unexpected(std::move(fields.error()));
  FieldReader r(*fields, kChatKeys);
  ArchiveChat chat;
  chat.id = r.text(0);
  const std::string source = r.text(1);
  // After a failed read `source` is only the empty default, so there is no name to look up.
  if (!r.failed()) {
    if (auto parsed = source_from_name(source)) {
      chat.source = *parsed;
    } else {
      r.fail(1,
             fmt::format("unknown variant `{}`, expected one of `WhatsApp`, `Telegram`, `WeChat`", source));
    }
  }
  chat.title = r.text(2);
  chat.current_user = r.text(3);
  chat.imported_at = r.i64(4);
  if (const json* messages = r.required(5)) {
    if (!messages->is_array()) {
      r.fail(5, "invalid type: " + models::json_type_text(*messages) + ", expected a sequence");
    } else {
      chat.messages.reserve(messages->size());
      for (std::size_t i = 0; i < messages->size() && !r.failed(); ++i) {
        auto message = message_from_value((*messages)[i]);
        if (!message) {
          // The message's own error is nested in this one: a second message without a sender gives
          // "field `messages`: entry 1: missing field `sender`".
          r.fail(5, fmt::format("entry {}: {}", i, message.error()));
        } else {
          chat.messages.push_back(std::move(*message));
        }
      }
    }
  }
  // A null is taken as missing here and leaves the default, unlike the null of a descriptor's
  // last_opened_at_ms, which is refused.
  if (const json* synced = r.optional(6)) {
    if (synced->is_boolean()) {
      chat.cloud_synced = synced->get<bool>();
    } else {
      r.fail(6, "invalid type: " + models::json_type_text(*synced) + ", expected a boolean");
    }
  }
  if (r.failed()) return std::unexpected(r.error());
  return chat;
}

std::expected<json, std::string> parse(std::string_view text) {
  auto value = models::parse_json_strict(text);
  if (!value) return std::unexpected(std::move(value.error()));
  return std::move(*value);
}

}  // namespace

// Copies runs of plain bytes and breaks them only at an escape: flush appends from `plain` up to
// the byte at `at` and moves `plain` past it. For a"b, the quote at index 1 flushes a, its escape
// is appended, and the last append adds b.
void append_json_escaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t plain = 0;  // the run of bytes that need no escape, copied at once
  const auto flush = [&](std::size_t at) {
    out.append(text.data() + plain, at - plain);
    plain = at + 1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because the bytes of a multi-byte UTF-8 character are 0x80 and above; as a signed
    // char they would be negative, fall below 0x20 and be escaped.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    flush(i);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Only control characters below 0x20 come here, so two fixed zeros and two hex digits are
        // enough: 0x1f ends in 1f.
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(text.data() + plain, text.size() - plain);
}

// Holds references to both arguments, which must outlive the writer: begin reads the header from
// the chat, and finish reads its cloud_synced only at the end.
ArchiveChatJsonWriter::ArchiveChatJsonWriter(std::string& out, const ArchiveChat& chat)
    : out_(out), chat_(chat) {}

namespace {

// A JSON string, as nlohmann writes it; throws nlohmann's error for text
// that is not UTF-8 (the rare case goes through nlohmann for its words).
void append_quoted(std::string& out, std::string_view text) {
  // Call this only inside `written`, which turns the exception from dump into an error.
  if (!models::is_valid_utf8(text)) {
    out += json(std::string(text)).dump();
    return;
  }
  out += '"';
  append_json_escaped(out, text);
  out += '"';
}

// Makes one write all or nothing: `before` is the size of `out` ahead of the write, and a JSON
// exception cuts the string back to it, removing whatever the write had already appended.
std::expected<void, std::string> written(std::string& out, std::size_t before, auto&& write) {
  try {
    write();
    return {};
  } catch (const nlohmann::json::exception& e) {
    out.resize(before);
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace

// Leaves the messages array open on success, for add to fill and finish to close.
std::expected<void, std::string> ArchiveChatJsonWriter::begin() {
  return written(out_, out_.size(), [&] {
    out_ += "{\"id\":";
    append_quoted(out_, chat_.id);
    out_ += ",\"source\":";
    append_quoted(out_, source_name(chat_.source));
    out_ += ",\"title\":";
    append_quoted(out_, chat_.title);
    out_ += ",\"current_user\":";
    append_quoted(out_, chat_.current_user);
    out_ += ",\"imported_at\":";
    out_ += std::to_string(chat_.imported_at);
    out_ += ",\"messages\":[";
  });
}

std::expected<void, std::string> ArchiveChatJsonWriter::add(const ArchiveMessage& m) {
  auto done = written(out_, out_.size(), [&] {
    if (!first_) out_ += ',';
    out_ += "{\"id\":";
    out_ += std::to_string(m.id);
    out_ += ",\"timestamp\":";
    out_ += std::to_string(m.timestamp);
    out_ += ",\"time_label\":";
    append_quoted(out_, m.time_label);
    out_ += ",\"sender\":";
    append_quoted(out_, m.sender);
    out_ += ",\"body\":";
    append_quoted(out_, m.body);
    out_ += ",\"is_system\":";
    out_ += m.is_system ? "true" : "false";
    out_ += ",\"media_label\":";
    if (m.media_label) {
      append_quoted(out_, *m.media_label);
    } else {
      out_ += "null";
    }
    out_ += ",\"reply_to_id\":";
    out_ += m.reply_to_id ? std::to_string(*m.reply_to_id) : std::string("null");
    out_ += '}';
  });
  // Cleared only after a successful write. If the first message fails, its text is cut away again,
  // and the next one must still go in without a leading comma or the array would not parse.
  if (done) first_ = false;
  return done;
}

// Has no error to return, since it writes only punctuation and a flag. It is needed even when no
// message was added, to close the array and the object.
void ArchiveChatJsonWriter::finish() {
  out_ += "],\"cloud_synced\":";
  out_ += chat_.cloud_synced ? "true" : "false";
  out_ += '}';
}

// One unwritable text gives up the whole chat; the part already built is dropped with `out`.
std::expected<std::string, std::string> archive_chat_to_json(const ArchiveChat& chat) {
  std::string out;
  ArchiveChatJsonWriter writer(out, chat);
  if (auto begun = writer.begin(); !begun) return std::unexpected(std::move(begun.error()));
  for (const auto& m : chat.messages) {
    if (auto added = writer.add(m); !added) return std::unexpected(std::move(added.error()));
  }
  writer.finish();
  return out;
}

// `value` stays alive while chat_from_value follows pointers into it; the returned chat holds its
// own copies.
std::expected<ArchiveChat, std::string> archive_chat_from_json(std::string_view text) {
  auto value = parse(text);
  if (!value) return std::unexpected(std::move(value.error()));
  return chat_from_value(*value);
}

// Unlike the chat writer, this does not fail on text that is not UTF-8: the replace handler puts
// U+FFFD in place of the bad bytes. The ordered type keeps the keys as inserted, where plain json
// would sort them.
std::string cloud_archive_meta_to_json(const CloudArchiveMeta& meta) {
  nlohmann::ordered_json value;
  value["id"] = meta.id;
  value["source"] = meta.source;
  value["display_name"] = meta.display_name;
  value["participant_count"] = meta.participant_count;
  value["message_count"] = meta.message_count;
  value["byte_size"] = meta.byte_size;
  value["created_at_ms"] = meta.created_at_ms;
  value["last_opened_at_ms"] = meta.last_opened_at_ms;
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The source is taken as any string and is not checked against the names that a chat's source must
// match.
std::expected<CloudArchiveMeta, std::string> cloud_archive_meta_from_value(const json& value) {
  auto fields = struct_fields(value, "CloudArchiveMeta", kMetaKeys, 7);
  if (!fields) return std::unexpected(std::move(fields.error()));
  FieldReader r(*fields, kMetaKeys);
  CloudArchiveMeta meta;
  meta.id = r.text(0);
  meta.source = r.text(1);
  meta.display_name = r.text(2);
  meta.participant_count = r.u32(3);
  meta.message_count = r.u32(4);
  meta.byte_size = r.i64(5);
  meta.created_at_ms = r.i64(6);
  // Reads the slot directly and not through optional, so a missing key keeps the default but a
  // null is a type error.
  if ((*fields)[7] && !r.failed()) meta.last_opened_at_ms = r.i64_of(7, *(*fields)[7]);
  if (r.failed()) return std::unexpected(r.error());
  return meta;
}

std::expected<CloudArchiveMeta, std::string> cloud_archive_meta_from_json(std::string_view text) {
  auto value = parse(text);
  if (!value) return std::unexpected(std::move(value.error()));
  return cloud_archive_meta_from_value(*value);
}

std::expected<std::vector<CloudArchiveMeta>, std::string> cloud_archive_list_from_json(
    std::string_view text) {
  auto value = parse(text);
  if (!value) return std::unexpected(std::move(value.error()));
  if (!value->is_object()) return std::unexpected(std::string("the answer is not an object"));
  std::vector<CloudArchiveMeta> metas;
  const auto list = value->find("archives");
  // Only a missing member means an empty list; a null under "archives" fails the array test that
  // follows.
  if (list == value->end()) return metas;
  if (!list->is_array()) return std::unexpected(std::string("\"archives\" is not an array"));
  for (const json& item : *list) {
    auto meta = cloud_archive_meta_from_value(item);
    // Entries already read are dropped, so a partial list is not taken for a complete one. The
    // error does not say which entry failed, only which field.
    if (!meta) return std::unexpected(std::move(meta.error()));
    metas.push_back(std::move(*meta));
  }
  return metas;
}

}  // namespace tavik::archives
