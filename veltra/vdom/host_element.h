#pragma once
// What a "mounted" handler receives: a handle to the element in the page. The
// host implements it with script queries; every operation answers
// asynchronously and may fail (the node is gone or is not an element).

#include <expected>
#include <string>
#include <utility>

#include "veltra/dom/mutation_writer.h"
#include "veltra/task.h"

namespace veltra {

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

enum class ScrollBehavior { Instant, Smooth };
enum class ScrollAlignment { Start, Center, End, Nearest };

struct ScrollToOptions {
  ScrollBehavior behavior = ScrollBehavior::Instant;
  ScrollAlignment vertical = ScrollAlignment::Start;
  ScrollAlignment horizontal = ScrollAlignment::Start;
};

struct ElementError {
  std::string message;
  bool operator==(const ElementError&) const = default;
};

template <typename T>
using ElementResult = std::expected<T, ElementError>;

class HostElement {
 public:
  virtual ~HostElement() = default;
  virtual ElementId id() const = 0;
  // (left, top)
  virtual Task<ElementResult<std::pair<double, double>>> query_scroll_offset() = 0;
  // (width, height)
  virtual Task<ElementResult<std::pair<double, double>>> query_scroll_size() = 0;
  virtual Task<ElementResult<Rect>> query_client_rect() = 0;
  virtual Task<ElementResult<void>> scroll_into_view(ScrollToOptions options) = 0;
  virtual Task<ElementResult<void>> scroll_to_point(double x, double y, ScrollBehavior behavior) = 0;
  virtual Task<ElementResult<void>> set_element_focus(bool focus) = 0;
};

}  // namespace veltra
