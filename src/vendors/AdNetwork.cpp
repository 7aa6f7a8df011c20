/*
 * Turns an ad error code into text: 2 gives NoFill, while a code outside the enumerators, such as
 * 99, matches no case and comes back as its digits.
 */
#include "vendors/AdNetwork.h"

#include <fmt/format.h>

namespace lorimend {

std::string AdErrorCodeText(int code) {
  switch (static_cast<AdErrorCode>(code)) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::NotReady:
      return "NotReady";
    case AdErrorCode::AlreadyShowing:
      return "AlreadyShowing";
    case AdErrorCode::DisplayFailed:
      return "DisplayFailed";
  }
  return fmt::format("{}", code);
}

}  // namespace lorimend
