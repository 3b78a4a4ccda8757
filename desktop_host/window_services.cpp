/*
 * Hands the event decoder what it needs to reach the page, and fails open script queries when the
 * page is lost.
 */
#include "desktop_host/window_services.h"

#include "desktop_host/host_element.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

WindowServices::WindowServices(EvaluateScript evaluate)
    : evaluate_(std::make_shared<const EvaluateScript>(std::move(evaluate))),
      document_(queries_, evaluate_) {}

EventBindings WindowServices::event_bindings() const {
  EventBindings bindings;
  bindings.element = [page = PageLink(evaluate_), queries = queries_](veltra::ElementId id) {
    return std::make_shared<HostElement>(id, page, queries);
  };
  // Borrowed from this object, so the bindings must not outlive it.
  bindings.drag = &drag_;
  bindings.files = files_.get();
  return bindings;
}

void WindowServices::page_lost() {
  // The weak pointer lets the task run after the window is gone.
  veltra::post_to_main([weak = std::weak_ptr<QueryRegistry>(queries_)] {
    if (auto queries = weak.lock()) queries->close_all();
  });
}

}  // namespace tavik::desktop_host
