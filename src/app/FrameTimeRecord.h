#pragma once
// Every frame of a windowed run, kept for profiling and written out once, when the game quits: when the frame
// began, how long after the one before it, and how long its own work took. The interval is what a player sees as a
// hitch; the work is what the frame itself cost, pacing sleeps left out.

#include <filesystem>
#include <string>

namespace lorimend {

class FrameTimeRecord {
 public:
  explicit FrameTimeRecord(std::filesystem::path file);

  // Real seconds on the game's clock.
  void Add(double startSeconds, double intervalSeconds, double workSeconds);
  // False, with a logged error, when the file cannot be written.
  bool Save() const;

 private:
  std::filesystem::path _file;
  std::string _lines;
};

}  // namespace lorimend
