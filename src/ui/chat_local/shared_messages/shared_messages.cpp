/*
 * Implements copy on write over a shared body that holds the list, its stamp and the note about
 * server ids. The use count decides whether a change may happen in place or needs a new body, and
 * each change takes a fresh stamp. The count is a reliable test because one thread owns all
 * holders.
 */
#include "src/ui/chat_local/shared_messages/shared_messages.h"

#include <utility>

namespace tavik::chat_local {

namespace {
// Process-wide and never reset: a stamp stays unique across accounts.
std::uint64_t next_stamp() {
  // The first stamp is 1, which leaves 0 for a holder without a body.
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

SharedMessages::SharedMessages(List items)
    : body_(std::make_shared<Body>(Body{std::move(items), next_stamp()})) {}

const SharedMessages::List& SharedMessages::empty_list() {
  // Allocated once and not destroyed, so references to it stay valid until the process ends.
  static const List* empty = new List;
  return *empty;
}

SharedMessages::List& SharedMessages::mut() {
  if (!body_) {
    body_ = std::make_shared<Body>();
  } else if (body_.use_count() > 1) {
    // The 0 is a placeholder; the line after this block stamps the copy.
    body_ = std::make_shared<Body>(Body{body_->items, 0});
  }
  body_->stamp = next_stamp();
  body_->server_ids_unique = false;
  return body_->items;
}

void SharedMessages::assign(List items) {
  if (body_ && body_.use_count() == 1) {
    body_->items = std::move(items);
    body_->stamp = next_stamp();
    body_->server_ids_unique = false;
  } else {
    body_ = std::make_shared<Body>(Body{std::move(items), next_stamp()});
  }
}

SharedMessages::List SharedMessages::take() && {
  // Moving the pointer out empties this holder, and the local one keeps the count the same: 1
  // still means that nobody else shares the list.
  std::shared_ptr<Body> body = std::move(body_);
  if (!body) return {};
  if (body.use_count() > 1) return body->items;
  return std::move(body->items);
}

}  // namespace tavik::chat_local
