#include "src/ui/chat_export/document/export_document.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "src/media/media_classification.h"
#include "src/models/white_space.h"
#include "src/ui/app/device_time/device_time.h"
#include "src/ui/body_markers/file_markers.h"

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

bool is_blank(std::string_view text) { return models::trim_white_space(text).empty(); }

// Whether a file's address may stay a live link in the saved file: http(s)
// only. A sender's "data:text/html,..." would open a page of theirs from it.
bool is_web_address(std::string_view url) {
  std::string scheme(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme.starts_with("https://") || scheme.starts_with("http://");
}

void append_body(std::string& out, const wire::ChatMessage& message) {
  // Most bodies hold no file marker: they are written as they are, unparsed.
  if (message.text().find("[file:") == std::string::npos) {
    append_html_escaped(out, message.text());
    return;
  }
  const body_markers::MessageParts parts = body_markers::parse_message_markers(message.text());
  if (parts.attachments.empty()) {
    append_html_escaped(out, message.text());
    return;
  }
  for (const body_markers::FileAttachment& file : parts.attachments) {
    if (media::is_image_attachment(file.mime, file.name)) {
      out += "<img class=\"att\" src=\"";
      append_html_escaped(out, file.url);
      out += "\" alt=\"";
      append_html_escaped(out, file.name);
      out += "\" loading=\"lazy\">";
      continue;
    }
    const bool linked = is_web_address(file.url);
    if (linked) {
      out += "<a class=\"file\" href=\"";
      append_html_escaped(out, file.url);
      out += "\" target=\"_blank\" rel=\"noopener\">";
    } else {
      out += "<span class=\"file\">";
    }
    out += media::is_video_file_name(file.mime, file.name) ? "🎬" : "📎";
    out += ' ';
    append_html_escaped(out, file.name);
    if (!is_blank(file.fourth)) {
      out += " <span class=\"sz\">(";
      append_html_escaped(out, file.fourth);
      out += ")</span>";
    }
    out += linked ? "</a>" : "</span>";
  }
  const std::string_view caption = models::trim_white_space(parts.text);
  if (caption.empty()) return;
  out += "<div class=\"cap\">";
  append_html_escaped(out, caption);
  out += "</div>";
}

void append_reactions(std::string& out, const wire::ChatMessage& message) {
  if (message.reactions().empty()) return;
  out += "<div class=\"reacts\">";
  for (const wire::ChatMessageReaction& reaction : message.reactions()) {
    out += "<span class=\"react\">";
    append_html_escaped(out, reaction.emoji());
    if (reaction.tavikaccountid_size() >= 2) {
      out += ' ';
      out += std::to_string(reaction.tavikaccountid_size());
    }
    out += "</span>";
  }
  out += "</div>";
}

void append_row(std::string& out, std::string_view peer_name, const wire::ChatMessage& message) {
  out += message.is_outgoing() ? "<div class=\"row out\"><div class=\"bubble\">"
                               : "<div class=\"row in\"><div class=\"bubble\">";
  if (!message.is_outgoing()) {
    out += "<div class=\"who\">";
    const bool named = message.has_sender_name() && !is_blank(message.sender_name());
    append_html_escaped(out, named ? std::string_view(message.sender_name()) : peer_name);
    out += "</div>";
  }
  out += "<div class=\"txt\">";
  append_body(out, message);
  out += "</div>";
  append_reactions(out, message);
  out += "<div class=\"time\">";
  append_html_escaped(out, message.time());
  out += "</div></div></div>";
}

}  // namespace

void append_html_escaped(std::string& out, std::string_view text) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&#39;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '\n':
        entity = "<br>";
        break;
      default:
        continue;
    }
    out.append(text.substr(plain, i - plain));
    out += entity;
    plain = i + 1;
  }
  out.append(text.substr(plain));
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_html_escaped(out, text);
  return out;
}

std::string render_export_document(std::string_view peer_name,
                                   const std::vector<wire::ChatMessage>& messages) {
  std::string out;
  out.reserve(4096 + messages.size() * 256);
  out += kDocumentHead;
  append_html_escaped(out, peer_name);
  out += kStyle;
  append_html_escaped(out, peer_name);
  out += kHeadEnd;
  if (messages.empty()) out += kNoMessages;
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
          out += "<div class=\"day\">";
          append_html_escaped(out, day);
          out += "</div>";
          last_day = std::move(day);
        }
      }
    }
    append_row(out, peer_name, message);
  }
  out += kDocumentEnd;
  return out;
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
