/*
 * Prepares a support mail and hands it to the platform's mail composer: the address loses its
 * surrounding whitespace, the body gets CR LF line ends and the subject passes unchanged. A
 * refused draft and a standard exception both end in the log, so the caller is not told of a
 * failure.
 */
#include "game/panels/settings/SupportMailer.h"

#include "engine/core/Log.h"
#include "engine/platform/MailComposer.h"

#include <exception>

namespace lorimend {
namespace {

constexpr std::string_view WHITESPACE = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(WHITESPACE);
  // Text of whitespace alone gives an empty view. Otherwise "  ab " has first 2 and last 3, so the
  // length is 3 - 2 + 1 = 2.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(WHITESPACE);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string SupportMailer::MailLineBreaks(std::string_view body) {
  std::string result;
  result.reserve(body.size());
  for (size_t index = 0; index < body.size(); ++index) {
    char c = body[index];
    // The CR of a CR LF pair is dropped because the LF after it writes the whole pair; kept, it
    // would come out as CR CR LF. A CR without an LF behind it stays as it is.
    if (c == '\r' && index + 1 < body.size() && body[index + 1] == '\n') continue;
    if (c == '\n') {
      result += "\r\n";
      continue;
    }
    result += c;
  }
  return result;
}

void SupportMailer::Send(std::string_view email, std::string_view subject, std::string_view body) {
  try {
    std::string address(Trimmed(email));
    std::string mailBody = MailLineBreaks(body);
    Log::Info("[SupportMailer] Composing support email to {}", address);
    if (!MailComposer::Compose(address, subject, mailBody)) {
      Log::Error("[SupportMailer] Failed to open email composer: the composer refused the draft");
    }
  } catch (const std::exception& failure) {
    Log::Error("[SupportMailer] Failed to open email composer: {}", failure.what());
  }
}

}  // namespace lorimend
