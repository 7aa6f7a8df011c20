#pragma once
// A strip that runs in the language's direction, such as a progress track: while a right-to-left language is current
// its children stand mirrored across its middle, and a fill that grows from one side grows from the other, so that
// progress starts at the right. The authored placement comes back with a left-to-right language.

#include "game/locale/LanguageDirectionFollower.h"

namespace lorimend {

class RightToLeftMirror final : public LanguageDirectionFollower {
 protected:
  void TurnTo(bool rightToLeft) override;
};

}  // namespace lorimend
