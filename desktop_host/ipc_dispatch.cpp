/*
 * Routes one parsed page message by its method name to the window or to the link opener. Params
 * are checked before use, and a message that does not fit has no effect. The window may be null,
 * which stops the window's messages but not links.
 */
#include "desktop_host/ipc_dispatch.h"

#include <algorithm>
#include <cctype>

#include "desktop_host/host_log.h"

namespace tavik::desktop_host {

namespace {

// A refused link and a failed opening are logged; params of the wrong shape return without a log
// line.
void open_link(const nlohmann::json& params, const OpenUrl& open_url) {
  if (!params.is_object()) return;
  auto href = params.find("href");
  if (href == params.end() || !href->is_string()) return;
  const std::string& url = href->get_ref<const std::string&>();
  if (!may_open_in_browser(url)) {
    host_log()->warn("browser_open: dropped a link that is not http, https or mailto");
    return;
  }
  if (auto opened = open_url(url); !opened) host_log()->error("Failed to open URL: {}", opened.error());
}

void edits_applied(const nlohmann::json& params, IpcTarget* window) {
  if (!params.is_object()) return;
  auto id = params.find("batch_id");
  if (id == params.end() || !id->is_number_unsigned() || window == nullptr) return;
  // The mere presence of "error" counts, even with a null value. The acknowledgement below follows
  // either way, since a batch left unacknowledged would hold back the window's rendering.
  auto error = params.find("error");
  if (error != params.end()) {
    host_log()->error("edit batch {} failed in the page: {}", id->get<std::uint64_t>(),
                      error->is_string() ? error->get<std::string>() : error->dump());
  }
  window->accept_edit_ack(id->get<std::uint64_t>());
}

}  // namespace

bool may_open_in_browser(std::string_view url) {
  // The archive import's links to the apps it imports from: the desktop's
  // handler opens them, or nothing does.
  if (url == "whatsapp://" || url == "tg://") return true;
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool dispatches_on_arrival(const IpcMessage& message) {
  return message.method == "edits_applied" || message.method == "query";
}

void dispatch_ipc_message(const IpcMessage& message, IpcTarget* window, const OpenUrl& open_url) {
  const std::string& method = message.method;
  if (method == "initialize") {
    if (window != nullptr) window->initialize_page();
  } else if (method == "edits_applied") {
    edits_applied(message.params, window);
  } else if (method == "query") {
    auto result = parse_query_result(message.params);
    if (result && window != nullptr) window->deliver_query_result(*result);
  } else if (method == "browser_open") {
    open_link(message.params, open_url);
  }
  // "user_event" and anything else: dropped.
}

}  // namespace tavik::desktop_host
