#pragma once
// A render may ask that the page acknowledge its batch only once the batch
// has been drawn. The host sends a window's next batch after the last one's
// acknowledgement, so what renders next (the rest of a list beyond the first
// screen) then waits for the frame that shows the first screen instead of
// being laid out in it. Main thread only.

namespace veltra {

// During a render: the batch being written is to be acknowledged once drawn.
void acknowledge_batch_once_drawn();

// The host, as it closes a batch: whether a render asked since the last
// batch was closed; the request is cleared.
bool take_batch_drawn_request();

}  // namespace veltra
