#pragma once
// The chat export file: one self-contained HTML text, dark on screen and
// white in print, with a row per message. render_export_document builds the
// text from the collected messages; the save script (export_save_script)
// then embeds the photos in the page and saves or shares the file.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_export {

// A finished document longer than this is not saved.
inline constexpr std::size_t kExportMaxBytes = 33'554'432;
inline constexpr std::string_view kExportTooLargeToast = "This chat is too large to export as a single file.";

// "&", the double quote, the single quote, "<" and ">" as entities, and a
// line feed as "<br>"; every other byte as it is.
std::string html_escape(std::string_view text);
// html_escape appended to `out`.
void append_html_escaped(std::string& out, std::string_view text);

// The title of a chat a forwarded message came from; none when unknown.
using ChatTitleLookup = std::function<std::optional<std::string>(std::string_view chat_id)>;

// The whole document for the chat named `peer_name`, its messages in the
// given order: a day header where the local day changes, then one row per
// message. Incoming rows show their sender (the peer name when blank). Body
// markers draw as the chat draws them: a forward as the line "Forwarded from"
// its source chat's title ("Forwarded" without one) above its text, a voice
// note as a link named "Voice message" with its transcript, files and
// pictures as links and images.
std::string render_export_document(std::string_view peer_name, const std::vector<wire::ChatMessage>& messages,
                                   const ChatTitleLookup& chat_title = {});

// "{base}-tavik-chat.html": the base is the peer name with every character
// that is not an ASCII letter or digit as one "_", or "tavik-chat" when that
// leaves nothing but underscores.
std::string export_file_name(std::string_view peer_name);

// The page script that embeds the document's photos (http(s) pictures only,
// scaled to at most 1,024 px on their long edge, as JPEG) and saves the file:
// through the share sheet when the engine can share it, else by a download
// anchor. The two values are written in as JSON strings.
std::string export_save_script(std::string_view document, std::string_view file_name);

}  // namespace tavik::chat_export
