#include "engine/platform/MailComposer.h"

#include "engine/platform/UrlOpener.h"

#include <array>

namespace lorimend {
namespace {

constexpr std::string_view MAILTO = "mailto:";
constexpr std::string_view UNRESERVED_MARKS = "-._~";
// An address keeps its "@" readable; everything else that could end it or start a field is encoded.
constexpr std::string_view ADDRESS_MARKS = "@";
constexpr std::array<char, 16> HEX_DIGITS = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
constexpr unsigned HIGH_NIBBLE_SHIFT = 4;
constexpr unsigned LOW_NIBBLE_MASK = 0x0F;

bool IsUnreserved(char c) {
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  bool digit = c >= '0' && c <= '9';
  return letter || digit || UNRESERVED_MARKS.find(c) != std::string_view::npos;
}

}  // namespace

std::string MailComposer::PercentEncode(std::string_view text, std::string_view keep) {
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    if (IsUnreserved(c) || keep.find(c) != std::string_view::npos) {
      encoded += c;
      continue;
    }
    auto byte = static_cast<unsigned char>(c);
    encoded += '%';
    encoded += HEX_DIGITS[byte >> HIGH_NIBBLE_SHIFT];
    encoded += HEX_DIGITS[byte & LOW_NIBBLE_MASK];
  }
  return encoded;
}

std::string MailComposer::MailtoUrl(std::string_view address, std::string_view subject, std::string_view body) {
  return std::string(MAILTO) + PercentEncode(address, ADDRESS_MARKS) + "?subject=" + PercentEncode(subject) +
         "&body=" + PercentEncode(body);
}

bool MailComposer::Compose(std::string_view address, std::string_view subject, std::string_view body) {
  // Without an address the draft still opens, its recipient left for the player to fill in.
  return UrlOpener::Open(MailtoUrl(address, subject, body));
}

}  // namespace lorimend
