#pragma once
// One source of changes to a label's drawn characters: a reveal's pop, a wave, a fade, a jitter. A label combines all
// its layers when it draws (offsets add up, scales and colours multiply), so effects compose, and resetting or
// removing a layer undoes exactly what it did. Nothing here shapes the text again; a new text resets every layer.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <vector>

namespace lorimend {

class Label;

class CharacterEffects {
 public:
  explicit CharacterEffects(Label& label) : _label(&label) {}
  CharacterEffects(const CharacterEffects&) = delete;
  CharacterEffects& operator=(const CharacterEffects&) = delete;

  // In canvas units, y up.
  void SetOffset(int character, Vec2 offset);
  // About the character's centre.
  void SetScale(int character, float scale);
  // Multiplies the character's own colour; its outline and shadow take the alpha alone.
  void SetColor(int character, const Color& color);
  void Reset();

  Vec2 Offset(int character) const { return InRange(character) ? _entries[character].offset : Vec2(0); }
  float Scale(int character) const { return InRange(character) ? _entries[character].scale : 1.f; }
  Color ColorOf(int character) const { return InRange(character) ? _entries[character].color : Color::White(); }
  bool Empty() const { return _entries.empty(); }

  // What all of a label's layers do to one character.
  struct Combined {
    Vec2 offset{0, 0};
    float scale = 1;
    Color color = Color::White();
  };
  void CombineInto(std::vector<Combined>& combined) const;

 private:
  struct Entry {
    Vec2 offset{0, 0};
    float scale = 1;
    Color color = Color::White();
  };
  bool InRange(int character) const { return character >= 0 && character < static_cast<int>(_entries.size()); }
  Entry* Edit(int character);

  Label* _label;
  std::vector<Entry> _entries;  // identity past the end
};

}  // namespace lorimend
