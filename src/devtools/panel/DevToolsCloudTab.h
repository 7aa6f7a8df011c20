#pragma once
// The developer panel's Cloud tab: a live view of content delivery and device load. Four tiles (frame rate, memory,
// active downloads, cached bytes), the media cache's session totals, the media files downloading now with a moving
// activity bar, their elapsed time and speed, the next chapter's predownload stages, and the media cache by chapter
// with a size bar and a wipe button each. Every refresh rebuilds the lists from fresh copies; the frame-rate and
// memory history restart with each media-cache session, that is with each chapter load. Main thread only.

#include "devtools/panel/DevToolsTab.h"
#include "devtools/ui/DevElement.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/media/R2MediaCache.h"

#include <limits>
#include <string>
#include <vector>

namespace lorimend {

class DevToolsPanel;

class DevToolsCloudTab final : public DevToolsTab {
 public:
  static constexpr int FPS_AVERAGE_SAMPLES = 12;
  // Below this elapsed time a download's speed means nothing yet.
  static constexpr double MIN_SPEED_SECONDS = 0.5;
  static constexpr double PULSE_STEP_SECONDS = 0.033;
  static constexpr double PULSE_SWEEPS_PER_SECOND = 0.6;
  static constexpr float PULSE_WIDTH_SHARE = 0.35f;

  // A text and the colour it is written in.
  struct Status {
    std::string text;
    Color color;
  };

  explicit DevToolsCloudTab(DevToolsPanel& panel) : _panel(panel) {}

  DevElement& Build(DevElement& content) override;
  void Refresh() override { RefreshCloud(); }
  void Poll() override { RefreshCloud(); }

  // "<1s", "59s", "2m5s", "1h0m".
  static std::string FormatDuration(double seconds);
  // "512 KB/s" once the download has run for more than half a second with bytes on disk, else "—".
  static std::string SpeedText(const R2MediaCache::EntryInfo& entry, double nowUtc);
  static Status StageStatus(const ChapterPredownloader::StageInfo& stage);
  // The left edge of the activity pulse, as a share of its track, at this unscaled time: from -0.35 to 1.
  static float PulseLeft(double unscaledSeconds);

  DevElement& AddSessionStat(DevElement& parent, std::string_view label, const Color& color);
  R2MediaCache* Cache();
  void RefreshCloud();
  void RefreshActive(const std::vector<R2MediaCache::EntryInfo>& entries);
  void RefreshPredownload();
  void RefreshChaptersList(const std::vector<R2MediaCache::ChapterStat>& stats);

 private:
  static Task<> Sweep(Ref<DevElement> pulse);
  void Wipe(const std::string& storyId, float chapterId);

  DevToolsPanel& _panel;
  Ref<R2MediaCache> _cache;
  double _lastSessionStart = std::numeric_limits<double>::lowest();
  Ref<DevElement> _fpsValue, _fpsTrend, _memValue, _memTrend, _activeValue, _activeTrend, _cachedValue, _cachedTrend;
  Ref<DevElement> _sessOk, _sessFail, _sessDel, _sessLowFps;
  Ref<DevElement> _activeList, _predownloadList, _chaptersList;
  Ref<DevElement> _activeEmpty, _predownloadEmpty, _chaptersEmpty;
};

}  // namespace lorimend
