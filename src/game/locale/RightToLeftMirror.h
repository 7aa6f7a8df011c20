#pragma once
// A strip that runs in the language's direction, such as a progress track: while a right-to-left language is current
// its children stand mirrored across its middle, and a fill that grows from one side grows from the other, so that
// progress starts at the right. The authored placement comes back with a left-to-right language.

#include "engine/core/Object.h"
#include "game/locale/LanguageDirectionFollower.h"

namespace lorimend {

class Node;

class RightToLeftMirror final : public LanguageDirectionFollower {
 public:
  // Optional children shown only in one direction: the two drawings of a picture whose meaning runs along the strip,
  // such as a gradient from bad to good.
  Ref<Node> leftToRightOnly;
  Ref<Node> rightToLeftOnly;

  bool IsMirrored() const { return RightToLeft(); }

 protected:
  void OnEnable() override;
  void TurnTo(bool rightToLeft) override;

 private:
  void ShowDrawingsOf(bool rightToLeft);
};

}  // namespace lorimend
