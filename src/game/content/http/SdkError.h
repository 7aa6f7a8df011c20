#pragma once
// A failure as a value with the place it concerns, for SDK clients that collect errors to show or report.

#include "game/content/http/Result.h"

#include <string>

namespace lorimend {

class SdkError {
 public:
  SdkError(SdkErrorKind kind, std::string message, std::string path)
      : _kind(kind), _message(std::move(message)), _path(std::move(path)) {}

  SdkErrorKind Kind() const { return _kind; }
  const std::string& Message() const { return _message; }
  const std::string& Path() const { return _path; }

  // "[Kind] message", and "  @ path" behind it when there is a path.
  std::string ToString() const;

 private:
  SdkErrorKind _kind;
  std::string _message;
  std::string _path;
};

}  // namespace lorimend
