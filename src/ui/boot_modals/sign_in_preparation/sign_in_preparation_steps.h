#pragma once
// The three statements of the sign-in preparation page, in the order shown.

#include <array>
#include <string_view>

namespace tavik::boot_modals {

struct PreparationStep {
  std::string_view key;  // identifies the step's card in the list; not shown
  std::string_view title;
  std::string_view body;
};

extern const std::array<PreparationStep, 3> kPreparationSteps;

}  // namespace tavik::boot_modals
