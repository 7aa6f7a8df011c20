#pragma once
// Opens the device's mail application on a draft: a "mailto:" address whose subject and body are percent-encoded, so
// that no outside text can add fields, recipients or another scheme, handed to the URL opener.

#include <string>
#include <string_view>

namespace lorimend {

class MailComposer {
 public:
  MailComposer() = delete;

  // False, with a logged line, when the draft could not be handed over. An empty address opens a draft without a
  // recipient.
  static bool Compose(std::string_view address, std::string_view subject, std::string_view body);
  // "mailto:" + address + "?subject=" + subject + "&body=" + body, each part percent-encoded.
  static std::string MailtoUrl(std::string_view address, std::string_view subject, std::string_view body);
  // Every byte but the unreserved letters, digits and "-._~" as %XX (RFC 3986); `keep` names more bytes left as
  // they are.
  static std::string PercentEncode(std::string_view text, std::string_view keep = {});
};

}  // namespace lorimend
