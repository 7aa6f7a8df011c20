/*
 * Folds A-Z onto a-z byte by byte before comparing, so equality and map order agree: "Power" and
 * "POWER" are one key, while bytes outside ASCII must match exactly.
 */
#include "game/stats/StatNames.h"

#include <algorithm>

namespace lorimend {
namespace {

unsigned char FoldAscii(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

bool SameStatName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool StatNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::ranges::lexicographical_compare(a, b, [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

}  // namespace lorimend
