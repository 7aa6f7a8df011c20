#pragma once
// Colours a label from a text slot of the active theme, and gives it back the colour it had before any theme
// touched it. That first colour is the label's baseline, kept for as long as the label lives.

#include "game/themes/ThemeSlotKeys.h"

#include <string_view>

namespace lorimend {

class Label;

class ThemeTextStyleApplier {
 public:
  // The theme's colour when the slot has an override (the baseline when its colour does not parse), else the
  // baseline. Nothing for a missing label. The language code has no effect.
  static void Apply(Label* label, ThemeTextSlotKey slotKey, std::string_view languageCode);
  // The baseline, when one was recorded.
  static void Restore(Label* label);
};

}  // namespace lorimend
