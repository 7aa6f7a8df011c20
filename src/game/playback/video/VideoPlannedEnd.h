#pragma once
// Holds the end callback of the video on screen and turns each kind of ending into it: the planned end at the
// trim-out point (taken once), the player's own end of media (kept), and the watchdog's skip (taken once).

#include <functional>
#include <string>

namespace lorimend {

class VideoPlayer;

class VideoPlannedEnd {
 public:
  void Set(std::function<void()> onEnded) { _onEnded = std::move(onEnded); }
  void Clear() { _onEnded = nullptr; }
  bool HasCallback() const { return static_cast<bool>(_onEnded); }

  // Pauses the player at its planned end and fires the callback, which is used up.
  void ReachPlannedEnd(VideoPlayer& active, float trimOut, const std::string& shortName);
  // The media ended: fires the callback, which stays for a later end.
  void MediaEnded(const std::string& shortName);
  // The video is given up so that the story goes on: fires the callback, which is used up.
  void Skip();

 private:
  std::function<void()> _onEnded;
};

}  // namespace lorimend
