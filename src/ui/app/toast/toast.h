#pragma once
// The toast: one short text shown as a pill at the bottom of the window for
// 2800 ms. Fire and forget; a page that cannot run it loses the toast.

#include <string_view>

namespace tavik::toast {

void show_toast(std::string_view text);

}  // namespace tavik::toast
