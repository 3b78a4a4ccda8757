/*
 * Walks an export once, front to back, converting each message before the next one is read. The
 * read_ functions descend from the root through chats and messages to text; each one returns false
 * as soon as something fails, callers pass that straight up, and read_export returns the error the
 * reader holds. Results leave through an ExportSink, so the import and the sender list share one
 * walk and one set of failures. Keys may come in any order, so a chat's title is settled when the
 * chat ends, and the choice between root messages and chats when the walk ends.
 */
#include "src/ui/archives/archive_parsers/telegram_export.h"

#include <functional>
#include <limits>
#include <map>
#include <set>

#include "src/models/decimal.h"
#include "src/models/json_stream.h"
#include "src/ui/archives/archive_parsers/export_date.h"
#include "src/ui/archives/archive_parsers/export_text.h"
#include "src/ui/archives/archive_parsers/time_label_cache.h"

namespace tavik::archives {

namespace {

using models::JsonStreamReader;
using Kind = JsonStreamReader::Kind;

constexpr std::string_view kDefaultTitle = "Telegram chat";

// These words become part of the error text, where an array is a "sequence" and an object a "map".
// Invalid would give "value", but wrong_type returns before asking for it.
std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "boolean";
    case Kind::Number:
      return "number";
    case Kind::String:
      return "string";
    case Kind::Array:
      return "sequence";
    case Kind::Object:
      return "map";
    case Kind::Invalid:
      break;
  }
  return "value";
}

// Reports a value of the wrong kind, as in "invalid type: number, expected a string". An Invalid
// kind adds nothing, so the reader's own, more exact error is the one the user sees.
bool wrong_type(JsonStreamReader& r, Kind kind, std::string_view expected) {
  if (kind == Kind::Invalid) return false;  // the reader has said why
  return r.fail("invalid type: " + std::string(kind_name(kind)) + ", expected " + std::string(expected));
}

// Fields of one record: a key given twice fails the read.
class SeenFields {
 public:
  // The caller picks the field numbers: they must differ within one record and stay below 32, the
  // width of the mask. The call comes before the value is read, so a null counts as given too, and
  // a null "name" followed by a second "name" still fails.
  bool first_time(JsonStreamReader& r, unsigned field, std::string_view name) {
    const std::uint32_t bit = 1u << field;
    if (seen_ & bit) return r.fail("duplicate field `" + std::string(name) + "`");
    seen_ |= bit;
    return true;
  }

 private:
  // Bit n is set once field n was met; "id" in a message is field 10, so it sets 1024.
  std::uint32_t seen_ = 0;
};

// An empty string stays present and only null gives absent. The difference shows later: a "from"
// of "" is kept as the sender, while an absent one becomes "Unknown".
bool read_optional_string(JsonStreamReader& r, std::optional<std::string>& out) {
  const Kind kind = r.peek();
  if (kind == Kind::Null) {
    out.reset();
    return r.read_null();
  }
  if (kind != Kind::String) return wrong_type(r, kind, "a string");
  out.emplace();
  return r.read_string(*out);
}

bool read_optional_u32(JsonStreamReader& r, std::optional<std::uint32_t>& out) {
  const Kind kind = r.peek();
  if (kind == Kind::Null) {
    out.reset();
    return r.read_null();
  }
  if (kind != Kind::Number) return wrong_type(r, kind, "u32");
  std::string_view number;
  if (!r.read_number(number)) return false;
  // Tested before the range, so that 1.0 and 1e3 are reported as floating point and not as
  // integers out of range.
  if (number.find_first_of(".eE") != std::string_view::npos) {
    return r.fail("invalid type: floating point `" + std::string(number) + "`, expected u32");
  }
  // A leading minus is refused here, -0 included, and gives the "invalid value" error. Parsing as
  // 64 bits first lets 4294967296 be read in full and then refused for being one above the u32
  // maximum.
  const auto value = number.starts_with('-') ? std::nullopt : models::parse_u64(number);
  if (!value || *value > std::numeric_limits<std::uint32_t>::max()) {
    return r.fail("invalid value: integer `" + std::string(number) + "`, expected u32");
  }
  out = static_cast<std::uint32_t>(*value);
  return true;
}

// One text for a bad "text" field, one for a bad element inside its array; the tests compare both
// word for word.
constexpr std::string_view kNotText = "data did not match any variant of untagged enum TgText";
constexpr std::string_view kNotTextPart = "data did not match any variant of untagged enum TgTextPart";

// A part of an array text: a string, or an object whose "text" is a string.
bool read_text_part(JsonStreamReader& r, std::string& out, std::string& scratch) {
  const Kind kind = r.peek();
  if (kind == Kind::String) {
    if (!r.read_string(scratch)) return false;
    out += scratch;
    return true;
  }
  if (kind != Kind::Object) return kind == Kind::Invalid ? false : r.fail(kNotTextPart);
  // Stays empty until "text" is met, which catches both a second "text" and an object such as
  // {"type":"bold"} that has none. The part is added to the output only after the whole object has
  // been read.
  std::optional<std::string> text;
  std::string key;
  r.begin_object();
  while (r.next_member(key)) {
    if (key != "text") {
      if (!r.skip_value()) return false;
      continue;
    }
    if (text) return r.fail("duplicate field `text`");
    // A null fails here, unlike a null "text" of the message itself. When the reader has already
    // failed, its error is kept.
    if (r.peek() != Kind::String) return r.ok() ? r.fail(kNotTextPart) : false;
    text.emplace();
    if (!r.read_string(*text)) return false;
  }
  // next_member returns false at the closing brace and on an error alike, so ok() has to tell the
  // two apart before the result is used. The other loops over members and elements do the same.
  if (!r.ok()) return false;
  if (!text) return r.fail(kNotTextPart);
  out += *text;
  return true;
}

// Parts are joined with nothing between them: "Hello ", {"text":"world"} and {"text":"!"} give
// "Hello world!". An empty array gives an empty text that is present, not an absent one.
bool read_text(JsonStreamReader& r, std::optional<std::string>& out) {
  const Kind kind = r.peek();
  if (kind == Kind::Null) {
    out.reset();
    return r.read_null();
  }
  if (kind == Kind::String) {
    out.emplace();
    return r.read_string(*out);
  }
  if (kind != Kind::Array) return kind == Kind::Invalid ? false : r.fail(kNotText);
  out.emplace();
  std::string scratch;
  r.begin_array();
  while (r.next_element()) {
    if (!read_text_part(r, *out, scratch)) return false;
  }
  return r.ok();
}

bool read_message(JsonStreamReader& r, TgMessage& m) {
  const Kind kind = r.peek();
  if (kind != Kind::Object) return wrong_type(r, kind, "struct TgMessage");
  SeenFields seen;
  std::string key;
  r.begin_object();
  while (r.next_member(key)) {
    struct StringField {
      std::string_view name;
      std::optional<std::string> TgMessage::*field;
    };
    // The index of a row is also its SeenFields number, so the ten rows take 0 to 9 and the fields
    // handled below take 10 to 12. An eleventh row would collide with "id" unless those numbers
    // move up.
    static constexpr StringField kStrings[] = {
        {"type", &TgMessage::type},
        {"date", &TgMessage::date},
        {"date_unixtime", &TgMessage::date_unixtime},
        {"from", &TgMessage::from},
        {"actor", &TgMessage::actor},
        {"photo", &TgMessage::photo},
        {"file", &TgMessage::file},
        {"sticker_emoji", &TgMessage::sticker_emoji},
        {"media_type", &TgMessage::media_type},
        {"action", &TgMessage::action},
    };
    // A continue inside the inner loop cannot reach the member loop, so this flag carries the
    // match out.
    bool known = false;
    for (unsigned i = 0; i < std::size(kStrings); ++i) {
      if (key != kStrings[i].name) continue;
      known = true;
      if (!seen.first_time(r, i, key) || !read_optional_string(r, m.*kStrings[i].field)) return false;
      break;
    }
    if (known) continue;
    if (key == "id") {
      std::optional<std::uint32_t> id;
      if (!seen.first_time(r, 10, key) || !read_optional_u32(r, id)) return false;
      // A null id ends up the same as a missing one: 0.
      m.id = id.value_or(0);
    } else if (key == "reply_to_message_id") {
      if (!seen.first_time(r, 11, key) || !read_optional_u32(r, m.reply_to_message_id)) return false;
    } else if (key == "text") {
      if (!seen.first_time(r, 12, key) || !read_text(r, m.text)) return false;
    } else if (!r.skip_value()) {
      return false;
    }
  }
  return r.ok();
}

// What the reader hands on while it walks the export.
struct ExportSink {
  // A message of the root (in_chat false) or of the chat being read.
  std::function<void(bool in_chat, TgMessage&& message)> message;
  // The chat being read has ended; its title is known now.
  std::function<void(std::string title)> chat_end;
};

// A null list counts as an empty one. Each message is handed on before the rest of the export has
// been checked, so a sink must be ready to drop what it gathered if a later part fails. The
// in_chat flag is only passed through.
bool read_messages(JsonStreamReader& r, bool in_chat, const ExportSink& sink) {
  const Kind kind = r.peek();
  if (kind == Kind::Null) return r.read_null();
  if (kind != Kind::Array) return wrong_type(r, kind, "a sequence");
  r.begin_array();
  while (r.next_element()) {
    TgMessage message;
    if (!read_message(r, message)) return false;
    sink.message(in_chat, std::move(message));
  }
  return r.ok();
}

// Moves the chosen string out, so it may be called once per pair, after the last read into them. A
// name that is present wins even when it is empty.
std::string title_of(std::optional<std::string>& name, std::optional<std::string>& type) {
  if (name) return std::move(*name);
  if (type) return std::move(*type);
  return std::string(kDefaultTitle);
}

bool read_chat(JsonStreamReader& r, const ExportSink& sink) {
  const Kind kind = r.peek();
  if (kind != Kind::Object) return wrong_type(r, kind, "struct TgChat");
  SeenFields seen;
  std::optional<std::string> name, type;
  std::string key;
  r.begin_object();
  while (r.next_member(key)) {
    bool read = true;
    if (key == "name") {
      read = seen.first_time(r, 0, key) && read_optional_string(r, name);
    } else if (key == "type") {
      read = seen.first_time(r, 1, key) && read_optional_string(r, type);
    } else if (key == "messages") {
      read = seen.first_time(r, 2, key) && read_messages(r, true, sink);
    } else {
      read = r.skip_value();
    }
    if (!read) return false;
  }
  if (!r.ok()) return false;
  // Called after the closing brace because "name" may follow "messages". A chat that fails to read
  // never gets here.
  sink.chat_end(title_of(name, type));
  return true;
}

// "chats": true in `present` unless it is null.
bool read_chats(JsonStreamReader& r, bool& present, const ExportSink& sink) {
  const Kind kind = r.peek();
  if (kind == Kind::Null) {
    present = false;
    return r.read_null();
  }
  if (kind != Kind::Object) return wrong_type(r, kind, "struct TgChats");
  // Set as soon as the object is seen, so even an empty "chats" object counts as present and makes
  // the import leave the root messages out.
  present = true;
  SeenFields seen;
  std::string key;
  r.begin_object();
  while (r.next_member(key)) {
    if (key != "list") {
      if (!r.skip_value()) return false;
      continue;
    }
    if (!seen.first_time(r, 0, key)) return false;
    const Kind list_kind = r.peek();
    if (list_kind == Kind::Null) {
      if (!r.read_null()) return false;
      continue;
    }
    if (list_kind != Kind::Array) return wrong_type(r, list_kind, "a sequence");
    r.begin_array();
    while (r.next_element()) {
      if (!read_chat(r, sink)) return false;
    }
    if (!r.ok()) return false;
  }
  return r.ok();
}

// What is certain only after the whole walk; the messages themselves have gone through the sink by
// then.
struct ExportShape {
  bool chats_present = false;
  std::string root_title;
};

// Reads the whole export through the sink; the error description when it
// does not read.
std::expected<ExportShape, std::string> read_export(std::string_view text, const ExportSink& sink) {
  JsonStreamReader r(without_byte_order_mark(text));
  ExportShape shape;
  SeenFields seen;
  std::optional<std::string> name, type;
  std::string key;
  const Kind kind = r.peek();
  if (kind != Kind::Object) {
    // The result is not needed: either this call or the reader itself has recorded an error, and
    // that is what goes back.
    wrong_type(r, kind, "struct TgRoot");
    return std::unexpected(r.error());
  }
  r.begin_object();
  while (r.next_member(key)) {
    bool read = true;
    if (key == "name") {
      read = seen.first_time(r, 0, key) && read_optional_string(r, name);
    } else if (key == "chats") {
      read = seen.first_time(r, 1, key) && read_chats(r, shape.chats_present, sink);
    } else if (key == "type") {
      read = seen.first_time(r, 2, key) && read_optional_string(r, type);
    } else if (key == "messages") {
      read = seen.first_time(r, 3, key) && read_messages(r, false, sink);
    } else {
      read = r.skip_value();
    }
    if (!read) break;
  }
  // Reached both after the closing brace and after a break. finish() therefore reports an error
  // from inside the object as well as text that follows it, such as a stray x on the next line.
  if (!r.finish()) return std::unexpected(r.error());
  shape.root_title = title_of(name, type);
  return shape;
}

// Never returns an empty optional: a missing or unlisted type, "sticker" for example, becomes
// "Attachment". It is asked only for a message that has a file and neither a photo nor a sticker
// emoji.
std::optional<std::string> media_label_of(const std::optional<std::string>& media_type) {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"voice_message", "Voice message"},
      {"video_message", "Video message"},
      {"video_file", "Video"},
      {"animation", "Animation"},
      {"audio_file", "Audio"},
  };
  if (media_type) {
    for (const auto& [type, label] : kLabels) {
      if (*media_type == type) return std::string(label);
    }
  }
  return "Attachment";
}

// Tries the Unix time, then the date, then settles for 0. A "date_unixtime" of "soon" does not
// parse, so a date of 2024-03-12T14:07:33 beside it gives 1710252453.
std::int64_t timestamp_of(const TgMessage& m) {
  if (m.date_unixtime) {
    if (auto seconds = models::parse_i64(*m.date_unixtime)) return *seconds;
  }
  if (m.date) {
    if (auto seconds = parse_export_date(*m.date, "%Y-%m-%dT%H:%M:%S")) return *seconds;
  }
  return 0;
}

// The caller owns the label cache and passes the same one for a whole run of messages.
ArchiveMessage to_archive(const TgMessage& m, TimeLabelCache& labels) {
  ArchiveMessage out;
  out.id = m.id;
  out.timestamp = timestamp_of(m);
  out.time_label = labels.label(out.timestamp);
  out.is_system = m.type == "service";
  if (out.is_system) {
    // A service message is credited to its actor; its "from" is not looked at.
    out.sender = m.actor.value_or("System");
  } else {
    out.sender = m.from.value_or("Unknown");
  }
  // The emoji takes the place of the text and leaves the media label unset, even when a photo or
  // file is given. Below, a photo wins over a file, and the text stays as the caption.
  if (m.sticker_emoji) {
    out.body = *m.sticker_emoji + " (sticker)";
  } else {
    out.body = m.text.value_or("");
    if (m.photo) {
      out.media_label = "Photo";
    } else if (m.file) {
      out.media_label = media_label_of(m.media_type);
    }
  }
  // Must follow the choice of body above, since the action stands in only when there is no text to
  // show.
  if (out.is_system && out.body.empty()) out.body = m.action.value_or("(service message)");
  out.reply_to_id = m.reply_to_message_id;
  return out;
}

}  // namespace

ArchiveMessage telegram_message_to_archive(const TgMessage& message) {
  TimeLabelCache labels;
  return to_archive(message, labels);
}

std::vector<ArchiveMessage> telegram_messages_to_archive(const std::vector<TgMessage>& messages) {
  std::vector<ArchiveMessage> out;
  out.reserve(messages.size());
  TimeLabelCache labels;
  for (const TgMessage& message : messages) out.push_back(to_archive(message, labels));
  return out;
}

std::expected<std::vector<ArchiveChat>, std::string> import_telegram_export(std::string_view text,
                                                                            std::string_view chosen_sender,
                                                                            const ImportClock& clock) {
  // Holds a chat until the whole export has read, so no archive is created from an export that
  // fails halfway.
  struct Titled {
    std::string title;
    std::vector<ArchiveMessage> messages;
  };
  std::vector<Titled> chats;
  std::vector<ArchiveMessage> root_messages;
  // Messages of the chat being read; they wait here without a title until chat_end moves them into
  // chats.
  std::vector<ArchiveMessage> current;
  TimeLabelCache labels;
  const ExportSink sink{
      [&](bool in_chat, TgMessage&& message) {
        (in_chat ? current : root_messages).push_back(to_archive(message, labels));
      },
      [&](std::string title) {
        // A chat without messages is dropped together with its title.
        if (!current.empty()) chats.push_back({std::move(title), std::move(current)});
        // A moved-from vector has no guaranteed content, so this makes sure the next chat starts
        // empty.
        current = {};
      },
  };
  auto shape = read_export(text, sink);
  if (!shape) return std::unexpected(std::string(kTelegramReadFailure) + shape.error());
  // Root messages count only when "chats" is absent or null. With an empty "chats" object they are
  // left out and the import ends in kTelegramNoChats.
  if (!shape->chats_present && !root_messages.empty()) {
    chats.push_back({std::move(shape->root_title), std::move(root_messages)});
  }
  if (chats.empty()) return std::unexpected(std::string(kTelegramNoChats));

  std::vector<ArchiveChat> archives;
  archives.reserve(chats.size());
  for (Titled& titled : chats) {
    archives.push_back(new_archive_chat(ArchiveSource::Telegram, titled.title, titled.title, chosen_sender,
                                        clock, std::move(titled.messages)));
  }
  return archives;
}

OfferedSenders offer_telegram_senders(std::string_view text, std::size_t limit) {
  // Both sets are counted because "messages" may come before "chats" in the text, and only the end
  // of the walk tells which set would be imported. The map keeps the names distinct and in byte
  // order.
  std::map<std::string, std::size_t, std::less<>> root_names, chat_names;
  const ExportSink sink{
      [&](bool in_chat, TgMessage&& message) {
        if (message.from && !message.from->empty()) ++(in_chat ? chat_names : root_names)[*message.from];
      },
      [](std::string) {},
  };
  auto shape = read_export(text, sink);
  // Names gathered before a failure are dropped, so an export that cannot be imported offers no
  // senders.
  if (!shape) return {};
  return offered_from(shape->chats_present ? chat_names : root_names, limit);
}

std::vector<std::string> collect_telegram_senders(std::string_view text) {
  return offer_telegram_senders(text, std::numeric_limits<std::size_t>::max()).names;
}

}  // namespace tavik::archives
