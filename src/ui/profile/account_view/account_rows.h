#pragma once
// The parts the account screen's rows are built from: the row with its icon,
// label, visibility pill, body, notes and trailing control, the edit, save
// and lock controls, the error line and the loading bar.

#include <string>
#include <string_view>
#include <vector>

#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"

namespace tavik::profile {

// A grey bar of `width` by `height` pixels while the profile loads.
veltra::Element skeleton(int width, int height);
// The visibility pill: "Public" green, any other label red.
veltra::Element pill(std::string_view label);
// The pen that opens the editor of the row `row_id`.
veltra::Element edit_button(std::string_view row_id, veltra::Callback<> on_edit);
// What a row that cannot be edited shows in its place.
veltra::Element lock_icon();

struct RowParts {
  std::string_view id;
  std::string_view label;
  std::string_view pill;
  veltra::Element icon = veltra::empty();
  veltra::Element after_label = veltra::empty();
  veltra::Element body = veltra::empty();
  std::vector<veltra::Element> notes;
  veltra::Element trailing = veltra::empty();
};

veltra::Element row(RowParts parts);

// The "✓ Save" pill of the editor of `field`.
veltra::Element save_pill(std::string_view field, veltra::Callback<> on_save);
// The refusal under the editor of `field`; nothing while `text` is empty.
veltra::Element error_line(std::string_view field, const std::string& text);

}  // namespace tavik::profile
