#pragma once
// The handle a "mounted" handler receives: each operation is one script
// query that calls an element helper of the page's interpreter with the
// element's id, and reads its JSON answer.
//
// Failures carry their text: "Failed to query the element" when the id no
// longer names an HTML element, "Error deserializing query result: ..."
// for an answer of the wrong shape, and the query's own failures ("Error
// receiving query result: ...").

#include <memory>
#include <string>

#include "desktop_host/evaluate.h"
#include "desktop_host/query_registry.h"
#include "veltra/vdom/host_element.h"

namespace tavik::desktop_host {

class HostElement final : public veltra::HostElement {
 public:
  HostElement(veltra::ElementId id, PageLink page, std::shared_ptr<QueryRegistry> queries)
      : id_(id), page_(std::move(page)), queries_(std::move(queries)) {}

  veltra::ElementId id() const override { return id_; }
  veltra::Task<veltra::ElementResult<std::pair<double, double>>> query_scroll_offset() override;
  veltra::Task<veltra::ElementResult<std::pair<double, double>>> query_scroll_size() override;
  veltra::Task<veltra::ElementResult<veltra::Rect>> query_client_rect() override;
  veltra::Task<veltra::ElementResult<void>> scroll_into_view(veltra::ScrollToOptions options) override;
  veltra::Task<veltra::ElementResult<void>> scroll_to_point(double x, double y,
                                                            veltra::ScrollBehavior behavior) override;
  veltra::Task<veltra::ElementResult<void>> set_element_focus(bool focus) override;

 private:
  // Opens the query now; the task awaits its answer.
  std::shared_ptr<veltra::ScriptChannel> ask(const std::string& script);

  veltra::ElementId id_;
  PageLink page_;
  std::shared_ptr<QueryRegistry> queries_;
};

// A number as the page reads it: the fewest digits that read back to the
// same double, no exponent, no fraction for a whole number.
std::string plain_number(double value);

}  // namespace tavik::desktop_host
