#pragma once
// A row of a flexible layout that reads in the language's direction: while a right-to-left language is current its
// children stand in reverse order and a row packed to one end packs to the other, so that an icon, its label and its
// control start at the right, and the authored order comes back with a left-to-right language. A row that wraps keeps
// its order and lays each of its lines out from the right, so a grid reads line by line as in English.

#include "game/locale/LanguageDirectionFollower.h"

namespace lorimend {

class RightToLeftRow final : public LanguageDirectionFollower {
 protected:
  void TurnTo(bool rightToLeft) override;
};

}  // namespace lorimend
