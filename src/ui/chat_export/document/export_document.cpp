#include "src/ui/chat_export/document/export_document.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "src/media/media_classification.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/file_markers.h"
#include "src/ui/body_markers/forward_header.h"
#include "src/ui/body_markers/voice_marker.h"
#include "src/ui/state/device_time/device_time.h"

namespace tavik::chat_export {

extern const std::string_view kExportSaveScript;

namespace {

constexpr std::string_view kDocumentHead =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Tavik Chat — ";
constexpr std::string_view kStyle =
    "</title>\n"
    "<style>\n"
    ":root{color-scheme: dark}\n"
    "*{box-sizing: border-box}\n"
    "body{margin:0; background:#1e1f22; color:#dbdee1; "
    "font-family:-apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,Helvetica,Arial,sans-serif; "
    "font-size:15px; line-height:1.4}\n"
    ".head{position:sticky; top:0; background:#2b2d31; padding:14px 16px; border-bottom:1px solid #1a1b1e; "
    "font-weight:700}\n"
    ".head small{display:block; font-weight:400; color:#9aa4ad; font-size:12px; margin-top:2px}\n"
    ".wrap{max-width:760px; margin:0 auto; padding:16px 12px 40px}\n"
    ".day{text-align:center; color:#9aa4ad; font-size:12px; margin:18px 0 10px}\n"
    ".row{display:flex; margin:3px 0}\n"
    ".row.out{justify-content:flex-end}\n"
    ".bubble{max-width:78%; padding:8px 11px; border-radius:14px; word-wrap:break-word; "
    "overflow-wrap:anywhere}\n"
    ".row.in .bubble{background:#2b2d31; border-bottom-left-radius:4px}\n"
    ".row.out .bubble{background:#3a6df0; color:#fff; border-bottom-right-radius:4px}\n"
    ".who{font-size:12px; font-weight:700; color:#43b581; margin-bottom:2px}\n"
    ".txt{white-space:pre-wrap}\n"
    ".att{display:block; max-width:100%; max-height:420px; height:auto; border-radius:8px; margin:4px 0}\n"
    ".cap{white-space:pre-wrap; margin-top:4px}\n"
    ".file{display:inline-block; color:#8ab4ff; text-decoration:none; padding:6px 10px; "
    "background:rgba(255,255,255,.08); border-radius:8px; margin:2px 0}\n"
    ".sz{opacity:.6}\n"
    ".fwd{font-size:12px; opacity:.7; font-style:italic; margin-bottom:2px}\n"
    ".time{font-size:10px; opacity:.6; margin-top:3px; text-align:right}\n"
    ".reacts{margin-top:4px}\n"
    ".react{display:inline-block; background:rgba(255,255,255,.12); border-radius:10px; padding:1px 6px; "
    "font-size:12px; margin-right:4px}\n"
    ".foot{text-align:center; color:#6b7178; font-size:11px; margin-top:26px}\n"
    "@page{size:A4; margin:16mm}\n"
    "@media print{\n"
    "body{background:#fff; color:#000}\n"
    ".head{position:static; background:#fff; color:#000; border-bottom:1px solid #000}\n"
    ".head small{color:#333}\n"
    ".day{color:#000}\n"
    ".row.in .bubble{background:#f1f1f1; color:#000}\n"
    ".row.out .bubble{background:#dce7ff; color:#000}\n"
    ".who{color:#0a7d33}\n"
    ".time{color:#000; opacity:.75}\n"
    ".row, .att, .bubble{break-inside:avoid; page-break-inside:avoid}\n"
    ".file{color:#0645ad; background:transparent}\n"
    ".foot{color:#000}\n"
    "}\n"
    "</style></head><body>\n"
    "<div class=\"head\">";
constexpr std::string_view kHeadEnd =
    "<small>Chat export from Tavik Chat</small></div>\n<div class=\"wrap\">";
constexpr std::string_view kDocumentEnd =
    "\n<div class=\"foot\">Exported from Tavik Chat. This file lives only on your device.</div>\n"
    "</div></body></html>";
constexpr std::string_view kNoMessages = "<div class=\"day\">No messages to export.</div>";
constexpr std::string_view kDayFormat = "%A, %-d %B %Y";

// All white space, or nothing: trimming the start alone leaves nothing.
bool is_blank(std::string_view text) { return models::trim_start_white_space(text).empty(); }

// Whether a file's address may stay a live link in the saved file: http(s)
// only. A sender's "data:text/html,..." would open a page of theirs from it.
bool is_web_address(std::string_view url) {
  std::string scheme(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme.starts_with("https://") || scheme.starts_with("http://");
}

// What each byte becomes: itself, or its entity. Every entry is eight bytes
// long so that it is copied whole; `size` of them count.
struct Escape {
  char bytes[8];
  std::uint8_t size;
};

constexpr std::array<Escape, 256> kEscapes = [] {
  std::array<Escape, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = {{static_cast<char>(byte)}, 1};
  const auto entity = [&table](char byte, std::string_view text) {
    Escape& escape = table[static_cast<unsigned char>(byte)];
    std::ranges::copy(text, escape.bytes);
    escape.size = static_cast<std::uint8_t>(text.size());
  };
  entity('&', "&amp;");
  entity('"', "&quot;");
  entity('\'', "&#39;");
  entity('<', "&lt;");
  entity('>', "&gt;");
  entity('\n', "<br>");
  return table;
}();

// The longest a byte becomes, and the bytes past the end an eight-byte copy
// may touch.
constexpr std::size_t kMostPerByte = 6;
constexpr std::size_t kCopySlack = 7;
// Texts are escaped a slice at a time, so the room made ahead for a long one
// stays small.
constexpr std::size_t kEscapeSlice = 4096;

std::size_t escaped_room(std::size_t size) { return size * kMostPerByte + kCopySlack; }

// `text` escaped at `to`, which has escaped_room(text.size()) bytes; returns
// the end of what was written.
char* escape_into(char* to, std::string_view text) {
  for (const char byte : text) {
    const Escape& escape = kEscapes[static_cast<unsigned char>(byte)];
    std::memcpy(to, escape.bytes, sizeof escape.bytes);
    to += escape.size;
  }
  return to;
}

// The document's text, written through a cursor into room made ahead: a
// piece of markup is one copy of a known size, a text is escaped into room
// for its longest escape. The string's size is the room; `finish` cuts it to
// what was written.
class DocumentWriter {
 public:
  explicit DocumentWriter(std::size_t expected) { make_room(expected); }

  void put(std::string_view bytes) {
    char* to = room(bytes.size());
    std::memcpy(to, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  void put(char byte) {
    *room(1) = byte;
    ++at_;
  }

  void put_escaped(std::string_view text) {
    while (!text.empty()) {
      const std::string_view slice = text.substr(0, kEscapeSlice);
      char* to = room(escaped_room(slice.size()));
      at_ += static_cast<std::size_t>(escape_into(to, slice) - to);
      text.remove_prefix(slice.size());
    }
  }

  std::string finish() && {
    out_.resize(at_);
    return std::move(out_);
  }

 private:
  char* room(std::size_t size) {
    if (out_.size() - at_ < size) [[unlikely]]
      make_room(std::max(at_ + size, out_.size() * 2));
    return out_.data() + at_;
  }
  // The bytes past `at_` are not read before they are written.
  void make_room(std::size_t size) {
    out_.resize(at_);
    out_.resize_and_overwrite(size, [](char*, std::size_t room) { return room; });
  }

  std::string out_;
  std::size_t at_ = 0;
};

// Opens a file's link (a web address) or its plain label, with the icon and
// name; whether it is a link, to close it as one.
bool open_link(DocumentWriter& out, std::string_view url, std::string_view icon, std::string_view name) {
  const bool linked = is_web_address(url);
  if (linked) {
    out.put("<a class=\"file\" href=\"");
    out.put_escaped(url);
    out.put("\" target=\"_blank\" rel=\"noopener\">");
  } else {
    out.put("<span class=\"file\">");
  }
  out.put(icon);
  out.put_escaped(name);
  return linked;
}

void append_caption(DocumentWriter& out, std::string_view caption) {
  if (caption.empty()) return;
  out.put("<div class=\"cap\">");
  out.put_escaped(caption);
  out.put("</div>");
}

void append_body_text(DocumentWriter& out, std::string_view text) {
  if (const auto voice = body_markers::voice_note(text)) {
    out.put(open_link(out, voice->address, "🎤 ", "Voice message") ? "</a>" : "</span>");
    if (voice->transcript) append_caption(out, "\u201C" + *voice->transcript + "\u201D");
    return;
  }
  // Most bodies hold no file marker: they are written as they are, unparsed.
  if (text.find("[file:") == std::string_view::npos) {
    out.put_escaped(text);
    return;
  }
  const body_markers::MessageParts parts = body_markers::parse_message_markers(text);
  if (parts.attachments.empty()) {
    out.put_escaped(text);
    return;
  }
  for (const body_markers::FileAttachment& file : parts.attachments) {
    if (media::is_image_attachment(file.mime, file.name)) {
      out.put("<img class=\"att\" src=\"");
      out.put_escaped(file.url);
      out.put("\" alt=\"");
      out.put_escaped(file.name);
      out.put("\" loading=\"lazy\">");
      continue;
    }
    const bool linked =
        open_link(out, file.url, media::is_video_file_name(file.mime, file.name) ? "🎬 " : "📎 ", file.name);
    if (!is_blank(file.fourth)) {
      out.put(" <span class=\"sz\">(");
      out.put_escaped(file.fourth);
      out.put(")</span>");
    }
    out.put(linked ? "</a>" : "</span>");
  }
  append_caption(out, models::trim_white_space(parts.text));
}

// A forward names its source above its text.
void append_body(DocumentWriter& out, const wire::ChatMessage& message, const ChatTitleLookup& chat_title) {
  const auto forward = message.text().find("[fwd:") == std::string::npos
                           ? std::nullopt
                           : body_markers::parse_forward_header(message.text());
  if (!forward) {
    append_body_text(out, message.text());
    return;
  }
  const std::optional<std::string> title = chat_title ? chat_title(forward->source_chat) : std::nullopt;
  out.put("<div class=\"fwd\">");
  out.put_escaped(title ? "Forwarded from " + *title : std::string("Forwarded"));
  out.put("</div>");
  append_body_text(out, forward->text);
}

void append_reactions(DocumentWriter& out, const wire::ChatMessage& message) {
  if (message.reactions().empty()) return;
  out.put("<div class=\"reacts\">");
  for (const wire::ChatMessageReaction& reaction : message.reactions()) {
    out.put("<span class=\"react\">");
    out.put_escaped(reaction.emoji());
    if (reaction.tavikaccountid_size() >= 2) {
      out.put(' ');
      out.put(std::to_string(reaction.tavikaccountid_size()));
    }
    out.put("</span>");
  }
  out.put("</div>");
}

void append_row(DocumentWriter& out, std::string_view peer_name, const wire::ChatMessage& message,
                const ChatTitleLookup& chat_title) {
  if (message.is_outgoing()) {
    out.put("<div class=\"row out\"><div class=\"bubble\"><div class=\"txt\">");
  } else {
    out.put("<div class=\"row in\"><div class=\"bubble\"><div class=\"who\">");
    const bool named = message.has_sender_name() && !is_blank(message.sender_name());
    out.put_escaped(named ? std::string_view(message.sender_name()) : peer_name);
    out.put("</div><div class=\"txt\">");
  }
  append_body(out, message, chat_title);
  out.put("</div>");
  append_reactions(out, message);
  out.put("<div class=\"time\">");
  out.put_escaped(message.time());
  out.put("</div></div></div>");
}

}  // namespace

void append_html_escaped(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::string_view slice = text.substr(0, kEscapeSlice);
    const std::size_t from = out.size();
    out.resize_and_overwrite(from + escaped_room(slice.size()), [from, slice](char* bytes, std::size_t) {
      return static_cast<std::size_t>(escape_into(bytes + from, slice) - bytes);
    });
    text.remove_prefix(slice.size());
  }
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_html_escaped(out, text);
  return out;
}

std::string render_export_document(std::string_view peer_name, const std::vector<wire::ChatMessage>& messages,
                                   const ChatTitleLookup& chat_title) {
  DocumentWriter out(4096 + messages.size() * 256);
  out.put(kDocumentHead);
  out.put_escaped(peer_name);
  out.put(kStyle);
  out.put_escaped(peer_name);
  out.put(kHeadEnd);
  if (messages.empty()) out.put(kNoMessages);
  std::string last_day;
  // The offset is fixed, so a local day is a run of 86,400 seconds: its
  // heading is formatted once, when a message falls in another day.
  const std::int64_t offset = device_time::device_tz_offset_seconds();
  std::optional<std::int64_t> formatted_day;
  for (const wire::ChatMessage& message : messages) {
    if (message.sent_at_ts() >= 1) {
      std::int64_t local = 0;
      const bool in_range = !__builtin_add_overflow(message.sent_at_ts(), offset, &local);
      const std::optional<std::int64_t> day_number =
          in_range ? std::optional(local / 86'400 - (local % 86'400 < 0 ? 1 : 0)) : std::nullopt;
      if (!day_number || day_number != formatted_day) {
        formatted_day = day_number;
        std::string day = device_time::format_local_time(message.sent_at_ts(), kDayFormat);
        if (!day.empty() && day != last_day) {
          out.put("<div class=\"day\">");
          out.put_escaped(day);
          out.put("</div>");
          last_day = std::move(day);
        }
      }
    }
    append_row(out, peer_name, message, chat_title);
  }
  out.put(kDocumentEnd);
  return std::move(out).finish();
}

std::string export_file_name(std::string_view peer_name) {
  std::string base;
  base.reserve(peer_name.size());
  bool only_underscores = true;
  for (std::size_t i = 0; i < peer_name.size();) {
    const auto byte = static_cast<unsigned char>(peer_name[i]);
    const bool ascii_alnum =
        (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    if (ascii_alnum) {
      base += static_cast<char>(byte);
      only_underscores = false;
      ++i;
      continue;
    }
    base += '_';
    // One "_" per character: skip the continuation bytes of a UTF-8 sequence.
    ++i;
    while (i < peer_name.size() && (static_cast<unsigned char>(peer_name[i]) & 0xC0) == 0x80) ++i;
  }
  if (only_underscores) base = "tavik-chat";
  return base + "-tavik-chat.html";
}

std::string export_save_script(std::string_view document, std::string_view file_name) {
  std::string doc_json;
  std::string name_json;
  try {
    doc_json = nlohmann::json(document).dump();
    name_json = nlohmann::json(file_name).dump();
  } catch (const nlohmann::json::exception&) {
    // Text that is not UTF-8: the file comes out empty rather than not at all.
    doc_json = "\"\"";
    name_json = "\"chat.html\"";
  }
  std::string script = "const __exportDoc = ";
  script += doc_json;
  script += ";\nconst __exportName = ";
  script += name_json;
  script += ";\n";
  script += kExportSaveScript;
  return script;
}

}  // namespace tavik::chat_export
