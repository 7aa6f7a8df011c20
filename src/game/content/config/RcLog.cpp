/*
 * Flattens a value to one line, cuts it by UTF-8 characters and logs the numbered pieces.
 */
#include "game/content/config/RcLog.h"

#include "engine/core/Log.h"

#include <vector>

namespace lorimend {
namespace {

constexpr unsigned char CONTINUATION_MASK = 0xC0;
constexpr unsigned char CONTINUATION_BYTE = 0x80;

// UTF-8 continuation bytes have the top bits 10. In "é" (C3 A9), C3 masks to C0 and starts a
// character, while A9 masks to 80 and does not.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & CONTINUATION_MASK) != CONTINUATION_BYTE; }

// Pieces of at most CHUNK characters, never splitting one.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  size_t characters = 0;
  for (size_t index = 0; index < text.size(); ++index) {
    if (!StartsCharacter(text[index])) continue;
    // The cut waits for the next character to start, so 1200 characters give one piece and 1201
    // give two, never an empty tail.
    if (characters == RcLog::CHUNK) {
      pieces.push_back(text.substr(start, index - start));
      start = index;
      characters = 0;
    }
    ++characters;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

void RcLog::Dump(std::string_view param, const std::optional<std::string>& json) {
  if (!json || json->empty()) {
    Log::Info("RCLOG : {} = <empty/unset>", param);
    return;
  }
  std::string flat;
  flat.reserve(json->size());
  for (char c : *json) {
    // Dropping '\r' turns a "\r\n" pair into a single space.
    if (c == '\r') continue;
    flat += c == '\n' ? ' ' : c;
  }
  std::vector<std::string_view> pieces = Pieces(flat);
  for (size_t index = 0; index < pieces.size(); ++index) {
    Log::Info("RCLOG : {} [{}/{}] {}", param, index + 1, pieces.size(), pieces[index]);
  }
}

}  // namespace lorimend
