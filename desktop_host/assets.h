#pragma once
// Static files of the page, served from the application's resource folder
// and from nowhere else.

#include <filesystem>
#include <string_view>

#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// The folder "Resources" beside the folder that holds the running program.
std::filesystem::path resource_folder();

// The answer for an asset path (still percent-encoded): 200 with the file
// and its content type; 404 "Not Found" when nothing is there; 403 for a
// path that would leave the resource folder ("..", NUL, a link pointing
// out); 500 "Failed to serve asset" when the file cannot be read (a folder)
// or the path is not UTF-8.
PageResponse read_asset_response(const std::filesystem::path& resources, std::string_view raw_path);

}  // namespace tavik::desktop_host
