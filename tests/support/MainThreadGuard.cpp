// Every test fails when heavy work (decoding, downloading, unpacking) is reported on the main thread.

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::string_view THREADS_TAG = "[Threads]";

const int guard = lorimend::Log::AddSink([](lorimend::LogLevel level, std::string_view line) {
  if (level == lorimend::LogLevel::Error && line.find(THREADS_TAG) != std::string_view::npos) {
    ADD_FAILURE() << line;
  }
});

}  // namespace
