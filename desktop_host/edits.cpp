#include "desktop_host/edits.h"

#include <glib.h>

#include <limits>

#include "desktop_host/host_log.h"
#include "src/models/script_literal.h"
#include "veltra/drawn_batch.h"
#include "veltra/gobject_ptr.h"

namespace tavik::desktop_host {

std::string apply_edits_script(const std::vector<std::uint8_t>& batch, std::uint64_t batch_id,
                               bool once_drawn) {
  veltra::GCharPtr encoded(g_base64_encode(batch.data(), batch.size()));
  return "window.applyNativeEdits(" + models::script_string(encoded.get()) + ", " + std::to_string(batch_id) +
         (once_drawn ? ", true" : "") + ");";
}

EditDelivery::EditDelivery(EvaluateScript evaluate, std::function<void()> wake, std::uint64_t next_batch_id)
    : evaluate_(std::move(evaluate)), next_batch_id_(next_batch_id), state_(std::make_shared<State>()) {
  state_->wake = std::move(wake);
}

void EditDelivery::complete(State& state) {
  state.pending_batch_id.reset();
  if (state.wake) state.wake();
}

void EditDelivery::initialize(RenderSource& source) {
  waiting_for_page_ = false;
  writer_.reset();  // the new page knows none of the interned names
  source.rebuild(writer_);
  deliver();
}

void EditDelivery::page_lost() {
  waiting_for_page_ = true;
  // Its acknowledgement, or its failure, can no longer come from a page
  // that renders this window.
  state_->pending_batch_id.reset();
  state_->ack_outstanding = false;
}

bool EditDelivery::may_send() {
  // Changes wait in the tree: the new page's full build carries them.
  if (waiting_for_page_) return false;
  if (state_->ack_outstanding) {
    if (state_->pending_batch_id) return false;  // still in flight; the ack wakes us
    state_->ack_outstanding = false;
  }
  return true;
}

void EditDelivery::render(RenderSource& source) {
  while (may_send() && source.has_work()) {
    source.render(writer_);
    deliver();
  }
}

std::optional<EditBatch> EditDelivery::render_for_answer(RenderSource& source) {
  if (!may_send() || !source.has_work()) return std::nullopt;
  source.render(writer_);
  EditBatch batch = close_batch();
  host_log()->debug("batch {}: {} bytes in an event answer", batch.id, batch.bytes.size());
  return batch;
}

void EditDelivery::accept_ack(std::uint64_t batch_id) {
  if (state_->pending_batch_id != batch_id) return;  // none pending, or an older batch
  host_log()->debug("batch {} applied", batch_id);
  complete(*state_);
}

EditBatch EditDelivery::close_batch() {
  EditBatch batch{writer_.finish(), next_batch_id_, veltra::take_batch_drawn_request()};
  next_batch_id_ =
      (batch.id == 0 || batch.id == std::numeric_limits<std::uint64_t>::max()) ? 1 : batch.id + 1;
  // A new pending batch replaces the old one; nobody waits for the old one any more.
  state_->pending_batch_id = batch.id;
  state_->ack_outstanding = true;
  return batch;
}

void EditDelivery::deliver() {
  EditBatch batch = close_batch();
  const std::uint64_t batch_id = batch.id;
  host_log()->debug("batch {}: {} bytes", batch_id, batch.bytes.size());
  std::weak_ptr<State> weak = state_;
  evaluate_(apply_edits_script(batch.bytes, batch_id, batch.once_drawn),
            [weak, batch_id](const std::string& error) {
              host_log()->error("failed to deliver native WebView edits: {}", error);
              auto state = weak.lock();
              // The page never got the batch: do not hold the window's renders back for it.
              if (state && state->pending_batch_id == batch_id) complete(*state);
            });
}

}  // namespace tavik::desktop_host
