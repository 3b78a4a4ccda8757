#pragma once
// Content types of the files the page scheme serves.

#include <span>
#include <string>
#include <string_view>

namespace tavik::desktop_host {

// The content type for an extension, compared exactly (case-sensitive);
// the empty extension means "none".
std::string mime_for_extension(std::string_view extension);

// mime_for_extension of the path's last extension; an extension that is not
// UTF-8 counts as none.
std::string mime_for_path(std::string_view path);

// The content type of a file: "image/svg+xml" for the extension "svg",
// else what its leading bytes are recognised as, else the extension table.
std::string content_type_for_file(std::string_view file_name, std::span<const char> bytes);

}  // namespace tavik::desktop_host
