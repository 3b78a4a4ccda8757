#pragma once
// File attachments carried in a body: "[file:" url "|" mime "|" name "|"
// fourth "]", anywhere in the body and any number of times; the rest of the
// body is the caption. The url begins with "http" or "data:".

#include <string>
#include <string_view>
#include <vector>

namespace tavik::body_markers {

struct FileAttachment {
  std::string url;
  std::string mime;
  std::string name;
  std::string fourth;  // its meaning belongs to the writer
  bool operator==(const FileAttachment&) const = default;
};

struct MessageParts {
  std::vector<FileAttachment> attachments;
  std::string text;  // the body without its good markers, trimmed
};

// Good markers become attachments; a marker that lacks a field, or whose url
// has neither prefix, stays in the text as written.
MessageParts parse_message_markers(std::string_view text);

// The body carries a picture or a video attachment.
bool mentions_me(std::string_view body);

}  // namespace tavik::body_markers
