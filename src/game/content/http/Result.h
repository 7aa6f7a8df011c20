#pragma once
// What every network read of the story content ends in: the value on success, or the kind of failure with the
// platform's text. Nothing on the content path throws for a network problem; callers test Ok() and read Kind(),
// whose name is also the error code written to logs and analytics.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace lorimend {

enum class SdkErrorKind : int32_t {
  None = 0,
  // No connection, unreachable host, the whole-request time-out, or a download that stalled.
  Offline = 1,
  Timeout = 2,
  NotFound = 3,
  ServerError = 4,
  // The received body could not be handled: written to file or decoded.
  ParseError = 5,
  UnsupportedSchema = 6,
  Cancelled = 7,
  Unknown = 8,
};

// "None", "Offline", ... as spelled above.
std::string_view SdkErrorKindName(SdkErrorKind kind);

template <typename T>
class Result {
 public:
  static Result Success(T value) { return Result(true, std::move(value), SdkErrorKind::None, {}); }
  // The value is the type's default.
  static Result Failure(SdkErrorKind kind, std::string message) { return Result(false, T{}, kind, std::move(message)); }

  bool Ok() const { return _ok; }
  const T& Value() const { return _value; }
  SdkErrorKind Kind() const { return _kind; }
  // Empty on success, and when the platform gave no text.
  const std::string& Message() const { return _message; }

 private:
  Result(bool ok, T value, SdkErrorKind kind, std::string message)
      : _ok(ok), _value(std::move(value)), _kind(kind), _message(std::move(message)) {}

  bool _ok;
  T _value;
  SdkErrorKind _kind;
  std::string _message;
};

}  // namespace lorimend
