#pragma once
// The "veltra" URL scheme of the page: the index page, the synchronous
// "__events" and "__file_dialog" channels, handlers registered for a first
// path segment, and the static assets of the resource folder. The channels
// and the handlers answer only the window's own page (own_page_guard.h);
// the index page and the static assets are no secret.
//
// The file viewer's PDF page runs on an origin of its own,
// "veltra://pdf-viewer": a flaw in the PDF renderer then cannot act as the
// window's page (read its storage, post to its channels). That host serves
// the files of Resources/pdfjs and nothing else.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "desktop_host/event_channel.h"
#include "desktop_host/file_grants.h"
#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// The host of the PDF page's origin; its files are those of kPdfViewerFolder.
inline constexpr std::string_view kPdfViewerHost = "pdf-viewer";
inline constexpr std::string_view kPdfViewerFolder = "pdfjs";

using AssetHandler = std::function<void(const PageRequest&, Responder)>;
// Shows a native file dialog for the decoded request and answers later.
using FileDialogHandler = std::function<void(nlohmann::json request, Responder)>;

struct PageProtocol {
  std::string index_page;                   // the served page text, module loader included
  std::string page_token;                   // the window's token; empty: the channels answer nobody
  std::filesystem::path resources;          // the resource folder
  EventSink* events = nullptr;              // null until the window is ready
  AnsweredEdits* answered_edits = nullptr;  // null: event answers carry no batch
  EventBindings event_bindings;             // what events are decoded with
  FileDialogHandler file_dialog;            // empty: dialogs are not available
  // The files that the dialog's answers name, the page may name as files.
  std::shared_ptr<FileGrants> file_grants;
  std::map<std::string, AssetHandler, std::less<>> asset_handlers;
};

// Routes one request of the page; `respond` is called exactly once.
void handle_page_request(const PageProtocol& protocol, const PageRequest& request, const Responder& respond);

}  // namespace tavik::desktop_host
