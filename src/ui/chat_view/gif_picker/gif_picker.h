#pragma once
// GifPicker: the sheet over the whole chat view from which the user adds an
// emoji to the composer, picks a GIF to send with it, or, opened from a
// message ("More Emoji": `reaction_target` set), reacts with any emoji.
// A top bar with the back action, the tab bar ("Emoji", "GIF"; hidden in
// "More Emoji" mode) and the current tab in a scroll area:
// - the emoji tab: a name search, the category strip ("Most used" and the
//   catalogue's eleven categories; hidden while the search text is not
//   empty) and an 8-column grid of emoji pictures;
// - the GIF tab: a search of the GIF service, a 2-column grid of previews,
//   the waiting or empty text, and the credit line.
// The chat view mounts it while `picker_open` is true. Main thread only.

#include "src/ui/chat_view/gif_picker/gif_picker_props.h"
#include "veltra/vdom/element.h"

namespace tavik::gif_picker {

veltra::Element GifPicker(const GifPickerProps& props);

}  // namespace tavik::gif_picker
