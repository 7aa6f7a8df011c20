/*
 * Gathers one text line per frame in memory and writes the file only in Save, so recording costs
 * the frames no disk work.
 */
#include "app/FrameTimeRecord.h"

#include "engine/io/Files.h"

#include <fmt/format.h>

#include <iterator>

namespace lorimend {
namespace {

constexpr double MILLISECONDS_PER_SECOND = 1000;
constexpr const char* HEADER = "# start_s interval_ms work_ms\n";

}  // namespace

FrameTimeRecord::FrameTimeRecord(std::filesystem::path file) : _file(std::move(file)), _lines(HEADER) {}

// Add(12.5, 0.0167, 0.004) appends "12.5000 16.700 4.000": seconds for the start, milliseconds for
// the other two.
void FrameTimeRecord::Add(double startSeconds, double intervalSeconds, double workSeconds) {
  fmt::format_to(std::back_inserter(_lines), "{:.4f} {:.3f} {:.3f}\n", startSeconds,
                 intervalSeconds * MILLISECONDS_PER_SECOND, workSeconds * MILLISECONDS_PER_SECOND);
}

bool FrameTimeRecord::Save() const { return Files::WriteAtomically(_file, _lines); }

}  // namespace lorimend
