#pragma once
// The page runtime's scripts, kept in the resource folder.

#include <expected>
#include <filesystem>
#include <string>

#include "desktop_host/index_page.h"

namespace tavik::desktop_host {

// Reads the scripts from "<resources>/page/"; an error names what is missing.
std::expected<PageScripts, std::string> load_page_scripts(const std::filesystem::path& resources);

}  // namespace tavik::desktop_host
