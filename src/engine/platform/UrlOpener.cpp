/*
 * Checks a URL against a short list of schemes and, when it passes, starts the opener program as a
 * child process with the URL as its single argument. Open calls IsAllowed first, copies the
 * program name under the mutex, spawns the child, then emits Opened and leaves a detached thread
 * to wait for the exit.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

extern char** environ;

namespace lorimend {
namespace {

constexpr size_t MAX_URL_LENGTH = 8192;
constexpr char DELETE_CHARACTER = 0x7f;

struct Scheme {
  std::string_view name;
  // http and market name a host after "//"; mailto takes its address straight after the colon.
  bool needsAuthority;
};
constexpr std::array<Scheme, 4> ALLOWED_SCHEMES = {Scheme{"http", true}, Scheme{"https", true}, Scheme{"mailto", false},
                                                   Scheme{"market", true}};

std::mutex programMutex;
std::string program(UrlOpener::DEFAULT_PROGRAM);

std::optional<std::string> SchemeOf(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && (scheme.empty() || !other)) return std::nullopt;
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > MAX_URL_LENGTH) return false;
  // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as negative
  // and count as control characters.
  bool plain = std::none_of(url.begin(), url.end(),
                            [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == DELETE_CHARACTER; });
  auto scheme = SchemeOf(url);
  if (!plain || !scheme) return false;
  for (const auto& allowed : ALLOWED_SCHEMES) {
    if (allowed.name != *scheme) continue;
    std::string_view rest = url.substr(scheme->size() + 1);
    if (!allowed.needsAuthority) return !rest.empty();
    return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/';
  }
  return false;
}

void UrlOpener::SetProgram(std::string newProgram) {
  std::scoped_lock lock(programMutex);
  program = std::move(newProgram);
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsAllowed(url)) {
    Log::Warning("[UrlOpener] refused to open \"{}\": only http, https, mailto and store addresses", url);
    return false;
  }
  std::string opener;
  {
    // The name is copied so that the lock is not held while the process starts.
    std::scoped_lock lock(programMutex);
    opener = program;
  }
  std::string argument(url);
  char* argv[] = {opener.data(), argument.data(), nullptr};
  pid_t child = 0;
  // Returns the error number itself instead of setting errno, hence strerror(error) below.
  int error = posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("[UrlOpener] cannot start {}: {}", opener, std::strerror(error));
    return false;
  }
  Log::Info("[UrlOpener] opening {}", url);
  Opened.Emit(argument);
  // The opener may wait on a browser for long; its exit is collected off the main thread.
  std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace lorimend
