#pragma once
// What a window offers its page's traffic beyond rendering: script queries
// (the document service and the element handles of mounted elements), the
// native drag state, and the files the page may name. While it lives, its
// document is the one scripts go to.

#include <memory>

#include "desktop_host/dom_event_decode.h"
#include "desktop_host/edits.h"
#include "desktop_host/evaluate.h"
#include "desktop_host/file_grants.h"
#include "desktop_host/native_drag.h"
#include "desktop_host/query_registry.h"

namespace tavik::desktop_host {

class WindowServices {
 public:
  // `evaluate` runs a script in the window's page; it is not called once
  // this object is gone.
  explicit WindowServices(EvaluateScript evaluate);
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  // What the "__events" channel decodes events with.
  EventBindings event_bindings() const;

  QueryRegistry& queries() { return *queries_; }
  NativeDragState& drag() { return drag_; }
  FileGrants& files() { return *files_; }
  const std::shared_ptr<FileGrants>& shared_files() const { return files_; }

  // The page has (re)started: what an earlier page was asked fails.
  void page_started() { queries_->close_all(); }
  // The web process is gone. Page messages already queued on the loop are
  // still dispatched first, then the open queries fail.
  void page_lost();

 private:
  std::shared_ptr<const EvaluateScript> evaluate_;
  std::shared_ptr<QueryRegistry> queries_ = std::make_shared<QueryRegistry>();
  std::shared_ptr<FileGrants> files_ = std::make_shared<FileGrants>();
  NativeDragState drag_;
  HostDocument document_;
  veltra::DocumentInstallation installation_{document_};
};

}  // namespace tavik::desktop_host
