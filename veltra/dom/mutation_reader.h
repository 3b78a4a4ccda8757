#pragma once
// Decodes mutation batches (format: mutation_writer.h) into calls on a visitor.
//
// A batch is checked whole before the visitor hears of it: malformed bytes
// give an error and no call at all. The visitor may refuse an operation; the
// reader then stops at that operation and reports the refusal. The string
// table and the templates live in the reader and carry over from batch to
// batch, as they do in the page; reset() forgets them together with the
// writer's. A CloneTemplate reaches the visitor as the operations it stands
// for (CreateElement, SetAttribute, ... with the template's texts and values),
// so a visitor sees the same calls whether a subtree came plainly or cloned.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/dom/mutation_writer.h"

namespace veltra {

// One call per operation, in batch order. Names and texts are valid UTF-8 and
// stay valid only for the call. A non-empty error refuses the operation.
class MutationVisitor {
 public:
  using Result = std::expected<void, std::string>;

  virtual ~MutationVisitor() = default;
  virtual Result create_element(ElementId id, std::string_view tag) = 0;
  virtual Result create_element_ns(ElementId id, std::string_view tag, std::string_view ns) = 0;
  virtual Result create_text(ElementId id, std::string_view text) = 0;
  virtual Result create_placeholder(ElementId id) = 0;
  virtual Result set_attribute(ElementId id, std::string_view name, std::string_view value) = 0;
  virtual Result set_attribute_ns(ElementId id, std::string_view name, std::string_view ns,
                                  std::string_view value) = 0;
  virtual Result remove_attribute(ElementId id, std::string_view name) = 0;
  virtual Result set_property(ElementId id, std::string_view name, std::string_view value) = 0;
  virtual Result set_bool_property(ElementId id, std::string_view name, bool value) = 0;
  virtual Result set_text(ElementId id, std::string_view text) = 0;
  virtual Result set_inner_html(ElementId id, std::string_view html) = 0;
  virtual Result append_children(ElementId parent, std::span<const ElementId> nodes) = 0;
  virtual Result insert_before(ElementId anchor, std::span<const ElementId> nodes) = 0;
  virtual Result insert_after(ElementId anchor, std::span<const ElementId> nodes) = 0;
  virtual Result replace_with(ElementId old, std::span<const ElementId> nodes) = 0;
  virtual Result remove(ElementId id) = 0;
  virtual Result new_event_listener(ElementId id, std::string_view event, bool stop_propagation) = 0;
  virtual Result remove_event_listener(ElementId id, std::string_view event) = 0;
  // A template's shape, before any clone of it; an element's inner HTML is
  // its last attribute, of kind InnerHtml. The page builds it at once, so a
  // visitor that checks names checks them here.
  virtual Result define_template(std::uint64_t /*index*/, const Subtree& /*shape*/) { return {}; }
};

// Accepts every operation: reading a batch into it only checks the bytes.
class AcceptingVisitor : public MutationVisitor {
 public:
  Result create_element(ElementId, std::string_view) override { return {}; }
  Result create_element_ns(ElementId, std::string_view, std::string_view) override { return {}; }
  Result create_text(ElementId, std::string_view) override { return {}; }
  Result create_placeholder(ElementId) override { return {}; }
  Result set_attribute(ElementId, std::string_view, std::string_view) override { return {}; }
  Result set_attribute_ns(ElementId, std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  Result remove_attribute(ElementId, std::string_view) override { return {}; }
  Result set_property(ElementId, std::string_view, std::string_view) override { return {}; }
  Result set_bool_property(ElementId, std::string_view, bool) override { return {}; }
  Result set_text(ElementId, std::string_view) override { return {}; }
  Result set_inner_html(ElementId, std::string_view) override { return {}; }
  Result append_children(ElementId, std::span<const ElementId>) override { return {}; }
  Result insert_before(ElementId, std::span<const ElementId>) override { return {}; }
  Result insert_after(ElementId, std::span<const ElementId>) override { return {}; }
  Result replace_with(ElementId, std::span<const ElementId>) override { return {}; }
  Result remove(ElementId) override { return {}; }
  Result new_event_listener(ElementId, std::string_view, bool) override { return {}; }
  Result remove_event_listener(ElementId, std::string_view) override { return {}; }
};

enum class MutationErrorKind {
  UnknownOpcode,
  TruncatedOperand,
  VarintTooLong,   // more than 10 bytes, or a value beyond 64 bits
  IdOutOfRange,    // an element id beyond 32 bits
  BadStringIndex,  // a name index the table does not hold
  InvalidUtf8,
  BadFlag,  // a flag byte other than 0 or 1
  // A template out of order, not one tree, with children under inner HTML,
  // unknown, or cloned with the wrong number of ids.
  BadTemplate,
  MissingEnd,
  BytesAfterEnd,
  Refused,  // the visitor refused a well-formed operation
};

struct MutationError {
  MutationErrorKind kind;
  std::size_t offset;   // byte offset of the operation's opcode (or of the End for BytesAfterEnd)
  std::string message;  // complete, for logs and test output
};

class MutationReader {
 public:
  std::expected<void, MutationError> read(std::span<const std::uint8_t> batch, MutationVisitor& visitor);

  // Forgets the string table (the page started over).
  void reset() {
    strings_.clear();
    templates_.clear();
  }
  std::size_t string_count() const { return strings_.size(); }
  std::size_t template_count() const { return templates_.size(); }

  // A template's shape with its own texts; names view the string table.
  struct StoredTemplate {
    Subtree shape;
    std::deque<std::string> texts;
  };

 private:
  std::deque<std::string> strings_;       // index k is at strings_[k - 1]
  std::deque<StoredTemplate> templates_;  // index k is at templates_[k - 1]
};

}  // namespace veltra
