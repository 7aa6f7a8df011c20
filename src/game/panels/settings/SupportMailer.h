#pragma once
// Opens the player's mail application on a support message: the address, a subject and a body whose line breaks are
// made CR LF, as mail wants them. It never throws: a composer that cannot be opened is logged.

#include <string>
#include <string_view>

namespace lorimend {

class SupportMailer {
 public:
  SupportMailer() = delete;

  static void Send(std::string_view email, std::string_view subject, std::string_view body);
  // Every CR LF and every lone LF becomes CR LF.
  static std::string MailLineBreaks(std::string_view body);
};

}  // namespace lorimend
