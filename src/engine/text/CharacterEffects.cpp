/*
 * Stores one layer of per-character changes and tells the label when a value really changes. The
 * entries stay empty until the first edit, and CombineInto folds them into totals shared by the
 * layers.
 */
#include "engine/text/CharacterEffects.h"

#include "engine/core/Log.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace lorimend {

CharacterEffects::Entry* CharacterEffects::Edit(int character) {
  int count = _label->CharacterCount();
  if (character < 0 || character >= count) {
    Log::Error("[Label] No character {} to change; the text has {}", character, count);
    return nullptr;
  }
  // The first edit makes room for the whole text, so later edits seldom resize.
  if (character >= static_cast<int>(_entries.size())) _entries.resize(count);
  return &_entries[character];
}

void CharacterEffects::SetOffset(int character, Vec2 offset) {
  // An untouched character reads as identity, so setting identity on it ends here, without
  // allocating or notifying the label.
  if (Offset(character) == offset) return;
  if (Entry* entry = Edit(character)) {
    entry->offset = offset;
    _label->CharactersChanged();
  }
}

void CharacterEffects::SetScale(int character, float scale) {
  if (Scale(character) == scale) return;
  if (Entry* entry = Edit(character)) {
    entry->scale = scale;
    _label->CharactersChanged();
  }
}

void CharacterEffects::SetColor(int character, const Color& color) {
  if (ColorOf(character) == color) return;
  if (Entry* entry = Edit(character)) {
    entry->color = color;
    _label->CharactersChanged();
  }
}

void CharacterEffects::CombineInto(std::vector<Combined>& combined) const {
  // Characters past the entries keep their totals. Scales of 1.5 and 2 from two layers give 3.
  size_t count = std::min(combined.size(), _entries.size());
  for (size_t index = 0; index < count; ++index) {
    combined[index].offset += _entries[index].offset;
    combined[index].scale *= _entries[index].scale;
    combined[index].color = combined[index].color * _entries[index].color;
  }
}

void CharacterEffects::Reset() {
  if (_entries.empty()) return;
  _entries.clear();
  _label->CharactersChanged();
}

}  // namespace lorimend
