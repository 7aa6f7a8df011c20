/*
 * Builds the cloud pane and refills it from the media cache, the chapter predownloader and the
 * panel's frame samples. Build creates the fixed parts and keeps references to the labels and
 * lists that change, and RefreshCloud does nothing until those exist. Tiles and totals are
 * rewritten in place, while list rows are thrown away and built anew on a refresh, leaving just
 * the empty-state element. Wipe, reached from a chapter row's button, changes the cache and then
 * refreshes the whole pane.
 */
#include "devtools/panel/DevToolsCloudTab.h"

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

namespace {

using Tone = DevToolsUI::Tone;
using LaneKind = R2MediaCache::LaneKind;
using StageState = ChapterPredownloader::StageState;

constexpr double SECONDS_PER_MINUTE = 60;
constexpr double SECONDS_PER_HOUR = 3600;
constexpr float ROW_GAP_BELOW = 8;
constexpr float ROW_GAP = 12;
constexpr float LINE_GAP_ABOVE = 8;
constexpr float TRACK_HEIGHT = 8;
constexpr float TRACK_RADIUS = 4;
constexpr float SIZE_TRACK_HEIGHT = 14;
constexpr float SIZE_TRACK_RADIUS = 7;
// Measured in track widths, like the pulse's own width share. PulseLeft subtracts that width from
// the travel, so a sweep begins with the pulse wholly left of the track.
constexpr float PULSE_TRAVEL = 1.35f;
constexpr float TILE_MIN_WIDTH = 220;
// Two pairs ask for 0.88 of the line, which leaves room for gaps; their grow factor then shares
// out the rest.
constexpr float TILE_PAIR_SHARE = 0.44f;
constexpr float STAT_CELL_SHARE = 0.5f;
constexpr float STAT_CELL_MIN_WIDTH = 260;
constexpr float STAT_CELL_PAD_Y = 6;
constexpr float STAT_CELL_PAD_RIGHT = 12;
constexpr float STAGE_NAME_WIDTH = 260;
constexpr float CHAPTER_NAME_WIDTH = 170;
constexpr float CHAPTER_COUNTS_WIDTH = 120;
constexpr float CHAPTER_SIZE_WIDTH = 150;
constexpr float WIPE_WIDTH = 130;
constexpr float WIPE_GAP = 12;

// An empty reference is skipped, so callers can write to labels that were not built or have gone.
void Set(const Ref<DevElement>& label, std::string_view text) {
  if (label) label->SetText(text);
}

void Set(const Ref<DevElement>& label, std::string_view text, const Color& color) {
  if (!label) return;
  label->SetText(text);
  label->SetTextColor(color);
}

// A list row: a card on the page colour.
DevElement& RowCard(DevElement& list, std::optional<Color> accent = std::nullopt) {
  DevElement& card = DevToolsUI::Card(&list, accent);
  card.SetBackground(DevToolsUI::Bg);
  card.SetMargin({.bottom = ROW_GAP_BELOW});
  return card;
}

DevElement& InlineRowCard(DevElement& list) {
  DevElement& card = RowCard(list);
  card.SetDirection(FlexDirection::Row);
  card.Box().SetAlignItems(FlexAlign::Centre);
  return card;
}

std::string Plural(int64_t count, std::string_view word) {
  // Adds a plain "s" unless the count is 1: "0 files", "1 file", "2 files". Words with an
  // irregular plural do not fit.
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace

DevElement& DevToolsCloudTab::Build(DevElement& content) {
  DevElement& pane = _panel.MakePane(content);
  DevElement& scroll = DevToolsUI::Scroll(pane);

  DevElement& grid = DevToolsUI::Block(&scroll);
  grid.GetNode().SetName("tileGrid");
  grid.SetDirection(FlexDirection::Row);
  grid.SetWrap(true);
  // The tiles go in pairs that wrap as a whole, so a narrow screen shows two rows of two rather than three and one.
  auto pair = [&grid]() -> DevElement& {
    DevElement& made = DevToolsUI::Block(&grid);
    made.GetNode().SetName("tilePair");
    made.SetDirection(FlexDirection::Row);
    made.SetGrow(1);
    made.SetBasisShare(TILE_PAIR_SHARE);
    // Room for two tiles at their minimum width plus spacing. When two pairs no longer fit at this
    // width, the second one wraps.
    made.SetMinWidth(2 * (TILE_MIN_WIDTH + DevToolsUI::S2));
    return made;
  };
  auto tile = [](DevElement& row, std::string_view label, const Color& accent, Ref<DevElement>& value,
                 Ref<DevElement>& trend) {
    DevElement& made = DevToolsUI::StatTile(row, label, accent);
    made.SetMinWidth(TILE_MIN_WIDTH);
    // The readings are found by the names StatTile gives its children, so those names must stay in
    // step with this code. The value element is used right below and has to exist.
    value = made.FindByName("value");
    trend = made.FindByName("trend");
    // A long reading ("1023.9 MB") shrinks to its tile instead of running out of it.
    if (Label* text = value->TextLabel()) text->SetAutoSize(true, DevToolsUI::FontLabel, DevToolsUI::FontDisplay);
  };
  DevElement& first = pair();
  tile(first, "FPS", DevToolsUI::Success, _fpsValue, _fpsTrend);
  tile(first, "Memory", DevToolsUI::Primary, _memValue, _memTrend);
  DevElement& second = pair();
  tile(second, "Active", DevToolsUI::Warning, _activeValue, _activeTrend);
  tile(second, "Cached", DevToolsUI::Purple, _cachedValue, _cachedTrend);

  DevElement& totals = DevToolsUI::Card(&scroll);
  DevToolsUI::SectionHeader(totals, "≡", "Session Totals", DevToolsUI::PrimaryHi);
  DevElement& cells = DevToolsUI::Block(&totals);
  cells.SetDirection(FlexDirection::Row);
  cells.SetWrap(true);
  _sessOk = AddSessionStat(cells, "Files Downloaded", DevToolsUI::SuccessHi);
  _sessFail = AddSessionStat(cells, "Failed", DevToolsUI::DangerHi);
  _sessDel = AddSessionStat(cells, "Deleted", DevToolsUI::WarningHi);
  _sessLowFps = AddSessionStat(cells, "Lowest FPS", DevToolsUI::PurpleHi);

  auto list = [&scroll](std::string_view glyph, std::string_view title, const Color& accent, std::string_view name,
                        std::string_view empty, Ref<DevElement>& listRef, Ref<DevElement>& emptyRef) {
    DevElement& card = DevToolsUI::Card(&scroll);
    DevToolsUI::SectionHeader(card, glyph, title, accent);
    DevElement& block = DevToolsUI::Block(&card);
    block.GetNode().SetName(std::string(name));
    listRef = block;
    // The empty note sits inside the list block itself, which is why the refreshes clear rows with
    // RemoveChildrenExcept and toggle the note's display.
    emptyRef = DevToolsUI::EmptyState(&block, empty);
  };
  list("▼", "Active Downloads", DevToolsUI::WarningHi, "activeList", "Idle · no downloads in progress", _activeList,
       _activeEmpty);
  list("▼", "Predownload · Next Chapter", DevToolsUI::CyanHi, "predownloadList",
       "Nothing staged — next chapter downloads on demand.", _predownloadList, _predownloadEmpty);
  list("■", "Cache By Chapter", DevToolsUI::PurpleHi, "chaptersList", "No chapters cached yet.", _chaptersList,
       _chaptersEmpty);
  return pane;
}

// Makes one caption and value cell and answers the value's element for the caller to keep. A basis
// of half the line puts two cells side by side until the minimum width forces them to wrap. The
// dash stands until a refresh finds a cache.
DevElement& DevToolsCloudTab::AddSessionStat(DevElement& parent, std::string_view label, const Color& color) {
  DevElement& cell = parent.AddChild("sessionStat");
  cell.SetShrink(0);
  cell.SetBasisShare(STAT_CELL_SHARE);
  cell.SetMinWidth(STAT_CELL_MIN_WIDTH);
  cell.SetPadding({.right = STAT_CELL_PAD_RIGHT, .bottom = STAT_CELL_PAD_Y, .top = STAT_CELL_PAD_Y});
  DevToolsUI::Text(cell, "caption", ToUpper(label), DevToolsUI::TextLow, DevToolsUI::FontCaption, true);
  return DevToolsUI::Text(cell, "value", "—", color, DevToolsUI::FontTitle, true);
}

R2MediaCache* DevToolsCloudTab::Cache() {
  // The lookup is repeated while the reference is empty, so a cache that appears after the tab was
  // built is still picked up. The result is null when neither source has one, and callers check
  // for that.
  if (!_cache) {
    _cache = R2MediaCache::Instance();
    if (!_cache) _cache = DependencyResolver::Resolve<R2MediaCache>();
  }
  return _cache.Get();
}

// Shows at most two units and cuts off the remainder: 59.9 gives "59s", 125 gives "2m5s" and 3725
// gives "1h2m". Anything below one second, negative values included, gives "<1s".
std::string DevToolsCloudTab::FormatDuration(double seconds) {
  if (seconds < 1) return "<1s";
  if (seconds < SECONDS_PER_MINUTE) return std::to_string(static_cast<int64_t>(seconds)) + "s";
  const auto whole = static_cast<int64_t>(seconds);
  if (seconds < SECONDS_PER_HOUR) return std::to_string(whole / 60) + "m" + std::to_string(whole % 60) + "s";
  return std::to_string(whole / 3600) + "h" + std::to_string(whole % 3600 / 60) + "m";
}

// The mean rate since the download began, not the current one: 3000000 bytes after 4 seconds is
// 750000 bytes a second. A dash stands for an unknown start or an empty file.
std::string DevToolsCloudTab::SpeedText(const R2MediaCache::EntryInfo& entry, double nowUtc) {
  if (entry.downloadStartUtc <= 0 || entry.bytesOnDisk <= 0) return "—";
  const double elapsed = nowUtc - entry.downloadStartUtc;
  // Too short an interval would give a meaninglessly large rate, and a clock set back would give a
  // negative one.
  if (elapsed <= MIN_SPEED_SECONDS) return "—";
  return DevToolsPanel::FormatBytes(SaturatingInt64(static_cast<double>(entry.bytesOnDisk) / elapsed)) + "/s";
}

DevToolsCloudTab::Status DevToolsCloudTab::StageStatus(const ChapterPredownloader::StageInfo& stage) {
  switch (stage.state) {
    case StageState::Downloading:
      // Progress is clamped first, so the figure stays within 0 and 100. Ties round to even: 0.625
      // becomes 62.5 and shows as 62%.
      return {"DOWNLOADING " + FixedText(RoundHalfEven(std::clamp(stage.progress, 0.f, 1.f) * 100.0), 0) + "%",
              DevToolsUI::WarningHi};
    case StageState::Failed:
      return {"FAILED · will use fetch screen", DevToolsUI::DangerHi};
    case StageState::Ready:
    case StageState::Extracted:
      return {"READY · instant switch", DevToolsUI::SuccessHi};
    // Idle leaves the switch for the shared return. Having no default lets a compiler warn when a
    // new state is not handled here.
    case StageState::Idle:
      break;
  }
  return {"IDLE", DevToolsUI::TextLow};
}

// The fraction of the sweep count is the place within the current sweep, so the position depends
// on the time alone. At 2.4 sweeps the left edge is 0.4 × 1.35 = 0.54 minus the pulse's width
// share. Bars therefore move in phase, and a rebuilt row continues where the old one stood.
float DevToolsCloudTab::PulseLeft(double unscaledSeconds) {
  const double sweeps = unscaledSeconds * PULSE_SWEEPS_PER_SECOND;
  return static_cast<float>(sweeps - std::floor(sweeps)) * PULSE_TRAVEL - PULSE_WIDTH_SHARE;
}

Task<> DevToolsCloudTab::Sweep(Ref<DevElement> pulse) {
  // Ends once the pulse is gone or has no parent. The reference is tested again after each wait,
  // since a refresh may have removed the row meanwhile.
  while (pulse && pulse->Parent()) {
    // A row the last refresh removed has left the document: its pulse waits for its end without moving.
    if (pulse->GetNode().ActiveInHierarchy()) {
      pulse->SetAbsolute(PulseLeft(FrameTime::UnscaledTime()), PULSE_WIDTH_SHARE, 0, 0);
    }
    // The step sets just how often the bar is redrawn. Its position is taken from the clock, so a
    // late wake-up does not slow the sweep.
    co_await RealSeconds(PULSE_STEP_SECONDS);
  }
}

void DevToolsCloudTab::RefreshCloud() {
  // Build fills this reference with the first tile, so an empty one means there is no pane to
  // write to.
  if (!_fpsValue) return;
  R2MediaCache* cache = Cache();
  FrameSamples& samples = _panel.Samples();
  // A new cache session drops the collected samples, so that the lowest rate and the memory trend
  // belong to the session whose totals stand beside them.
  if (cache && cache->SessionStartUtc() != _lastSessionStart) {
    _lastSessionStart = cache->SessionStartUtc();
    samples.Reset();
  }
  // Without a cache both lists are empty: the tiles read zero and the list sections fall back to
  // their notes.
  const std::vector<R2MediaCache::EntryInfo> entries =
      cache ? cache->GetEntries() : std::vector<R2MediaCache::EntryInfo>{};
  const std::vector<R2MediaCache::ChapterStat> stats =
      cache ? cache->GetChapterStats() : std::vector<R2MediaCache::ChapterStat>{};

  const float fps = FrameSamples::AverageRecent(samples.Fps(), FPS_AVERAGE_SAMPLES);
  Set(_fpsValue, FixedText(fps, 1), DevToolsPanel::FpsColor(fps));
  Set(_fpsTrend, "target " + std::to_string(DevToolsPanel::TARGET_FPS) + " fps");

  const std::deque<int64_t>& memory = samples.Memory();
  // Before the first memory sample is taken the platform is asked directly, so the tile has a
  // reading at once.
  const int64_t bytes = memory.empty() ? DeviceInfo::AllocatedBytes() : FrameSamples::PeekLast(memory);
  Set(_memValue, DevToolsPanel::FormatBytes(bytes));
  // The change from the oldest buffered sample to the newest. Fewer than two samples give no
  // trend, hence 0.
  const int64_t delta = memory.size() >= 2 ? bytes - memory.front() : 0;
  // The plus sign is added here for growth alone. The time span is the number of samples times
  // their interval.
  Set(_memTrend, (delta > 0 ? "+" : "") + DevToolsPanel::FormatBytes(delta) + " over " +
                     FixedText(static_cast<double>(memory.size()) * FrameSamples::MEM_SAMPLE_SECONDS, 0) + "s");

  const auto downloading = std::ranges::count_if(entries, &R2MediaCache::EntryInfo::downloading);
  Set(_activeValue, std::to_string(downloading), downloading == 0 ? DevToolsUI::TextHi : DevToolsUI::WarningHi);
  Set(_activeTrend, downloading > 0 ? "in progress" : "idle");

  int64_t total = 0;
  int64_t files = 0;
  for (const R2MediaCache::ChapterStat& stat : stats) {
    total += stat.totalBytes;
    files += stat.videosOnDisk + stat.audioOnDisk;
  }
  Set(_cachedValue, DevToolsPanel::FormatBytes(total));
  Set(_cachedTrend, Plural(files, "file") + " · " + std::to_string(stats.size()) + " ch");

  // With no cache the totals keep their last text rather than dropping to zero.
  if (cache) {
    Set(_sessOk, std::to_string(cache->SessionDownloadsCompleted()));
    const int failed = cache->SessionDownloadsFailed();
    Set(_sessFail, std::to_string(failed), failed == 0 ? DevToolsUI::TextMid : DevToolsUI::DangerHi);
    Set(_sessDel, std::to_string(cache->SessionDeletes()));
    const float lowest = samples.LowestFps();
    // NO_LOWEST marks that no rate has been recorded yet, which shows as a dash instead of a
    // number.
    if (lowest < FrameSamples::NO_LOWEST) {
      Set(_sessLowFps, FixedText(lowest, 1), DevToolsPanel::FpsColor(lowest));
    } else {
      Set(_sessLowFps, "—", DevToolsUI::TextMid);
    }
  }

  RefreshActive(entries);
  RefreshPredownload();
  RefreshChaptersList(stats);
}

void DevToolsCloudTab::RefreshActive(const std::vector<R2MediaCache::EntryInfo>& entries) {
  if (!_activeList || !_activeEmpty) return;
  // Old rows go before the early return below, so finished downloads disappear even when nothing
  // else is running.
  _activeList->RemoveChildrenExcept(*_activeEmpty);
  const bool any = std::ranges::any_of(entries, &R2MediaCache::EntryInfo::downloading);
  _activeEmpty->SetDisplay(!any);
  if (!any) return;
  // One reading of the clock serves all rows, so elapsed times and speeds refer to the same
  // moment.
  const double now = Clock::Get().UtcSeconds();
  for (const R2MediaCache::EntryInfo& entry : entries) {
    if (!entry.downloading) continue;
    const bool video = entry.kind == LaneKind::Video;
    const Color accent = video ? DevToolsUI::Warning : DevToolsUI::Purple;
    const Color accentHi = video ? DevToolsUI::WarningHi : DevToolsUI::PurpleHi;
    DevElement& card = RowCard(*_activeList, accent);

    DevElement& first = DevToolsUI::Row(&card, ROW_GAP);
    DevElement& file = DevToolsUI::Text(
        first, "file",
        (video ? "VIDEO  Ch" : "AUDIO  Ch") + R2CloudConfig::ChapterIdString(entry.chapterId) + " / " + entry.fileName,
        DevToolsUI::TextHi, DevToolsUI::FontLabel);
    // The name takes the free width and wraps when it is long, so the size beside it stays in
    // view.
    file.SetGrow(1);
    file.SetShrink(1);
    file.SetTextWrap(true);
    DevToolsUI::Text(first, "size", DevToolsPanel::FormatBytes(entry.bytesOnDisk), accentHi, DevToolsUI::FontLabel,
                     true)
        .SetMargin({.left = ROW_GAP});

    DevElement& track = card.AddChild("track");
    track.SetShrink(0);
    track.SetHeight(TRACK_HEIGHT);
    track.SetBackground(DevToolsUI::Neutral);
    // The pulse starts left of the track and travels past its start, so the part outside has to be
    // cut off.
    track.SetClipContent(true);
    track.SetRadius(TRACK_RADIUS);
    DevElement& pulse = track.AddChild("pulse");
    // Uses the same function as Sweep, so a new bar appears at the phase the others have.
    pulse.SetAbsolute(PulseLeft(FrameTime::UnscaledTime()), PULSE_WIDTH_SHARE, 0, 0);
    pulse.SetBackground(accent);
    pulse.SetRadius(TRACK_RADIUS);
    // The task is run on the pulse itself, and its handle can be dropped because Sweep ends on its
    // own when the pulse leaves its parent.
    std::ignore = pulse.Run(Sweep(pulse));

    // A start time of 0 or less means unknown and shows a dash, as in SpeedText.
    const std::string elapsed =
        entry.downloadStartUtc > 0 ? FormatDuration(now - entry.downloadStartUtc) : std::string("—");
    DevElement& second = DevToolsUI::Row(&card, 0);
    second.SetMargin({.top = LINE_GAP_ABOVE});
    DevToolsUI::Text(second, "elapsed", "downloading · " + elapsed, DevToolsUI::TextLow, DevToolsUI::FontCaption)
        .SetGrow(1);
    DevToolsUI::Text(second, "speed", SpeedText(entry, now), DevToolsUI::SuccessHi, DevToolsUI::FontCaption, true);
  }
}

void DevToolsCloudTab::RefreshPredownload() {
  if (!_predownloadList || !_predownloadEmpty) return;
  _predownloadList->RemoveChildrenExcept(*_predownloadEmpty);
  std::vector<ChapterPredownloader::StageInfo> stages = ChapterPredownloader::GetSnapshot();
  _predownloadEmpty->SetDisplay(stages.empty());
  if (stages.empty()) return;
  // Sorting the local snapshot by chapter, then by story, keeps rows in the same place from one
  // refresh to the next, whatever order the snapshot has.
  std::ranges::sort(stages, [](const ChapterPredownloader::StageInfo& a, const ChapterPredownloader::StageInfo& b) {
    return a.chapterId != b.chapterId ? a.chapterId < b.chapterId : a.storyId < b.storyId;
  });
  for (const ChapterPredownloader::StageInfo& stage : stages) {
    const Status status = StageStatus(stage);
    DevElement& card = InlineRowCard(*_predownloadList);
    DevToolsUI::Text(card, "chapter", "Chapter " + R2CloudConfig::ChapterIdString(stage.chapterId), DevToolsUI::TextHi,
                     DevToolsUI::FontBody, true)
        .SetWidth(STAGE_NAME_WIDTH);
    DevElement& state = DevToolsUI::Text(card, "status", status.text, status.color, DevToolsUI::FontCaption, true);
    state.SetGrow(1);
    state.SetShrink(1);
    state.SetTextWrap(true);
    // A failed stage shows its error text if it has one. Otherwise the size is shown when above 0,
    // and the column is left blank when there is neither.
    const std::string detail = stage.state == StageState::Failed && !stage.error.empty() ? stage.error
                               : stage.bytes > 0 ? DevToolsPanel::FormatBytes(stage.bytes)
                                                 : std::string();
    DevToolsUI::Text(card, "detail", detail, DevToolsUI::TextMid, DevToolsUI::FontCaption)
        .SetTextAlign(HorizontalAlign::Right, VerticalAlign::Middle);
  }
}

void DevToolsCloudTab::RefreshChaptersList(const std::vector<R2MediaCache::ChapterStat>& stats) {
  if (!_chaptersList || !_chaptersEmpty) return;
  _chaptersList->RemoveChildrenExcept(*_chaptersEmpty);
  std::vector<R2MediaCache::ChapterStat> cached;
  // Chapters without a video or audio file on disk get no row, so the empty note also appears when
  // stats exist but hold no files.
  std::ranges::copy_if(stats, std::back_inserter(cached),
                       [](const R2MediaCache::ChapterStat& stat) { return stat.videosOnDisk + stat.audioOnDisk > 0; });
  _chaptersEmpty->SetDisplay(cached.empty());
  if (cached.empty()) return;
  // Starting at 1 keeps the division below valid when the listed files add up to 0 bytes.
  int64_t largest = 1;
  for (const R2MediaCache::ChapterStat& stat : cached) largest = std::max(largest, stat.totalBytes);

  for (const R2MediaCache::ChapterStat& stat : cached) {
    DevElement& card = InlineRowCard(*_chaptersList);
    DevToolsUI::Text(card, "chapter", "Ch " + R2CloudConfig::ChapterIdString(stat.chapterId), DevToolsUI::TextHi,
                     DevToolsUI::FontBody, true)
        .SetWidth(CHAPTER_NAME_WIDTH);
    DevElement& track = card.AddChild("sizeTrack");
    track.SetGrow(1);
    track.SetShrink(1);
    track.SetHeight(SIZE_TRACK_HEIGHT);
    track.SetBackground(DevToolsUI::Neutral);
    track.SetMargin({.right = ROW_GAP});
    track.SetClipContent(true);
    track.SetRadius(SIZE_TRACK_RADIUS);
    DevElement& fill = track.AddChild("sizeFill");
    // Bars compare chapters with the largest one, not with the total: sizes of 300 and 120 MB give
    // shares of 1 and 0.4. The cast to double prevents an integer division, which would leave
    // every smaller chapter at 0.
    fill.SetAbsolute(0, std::clamp(static_cast<float>(static_cast<double>(stat.totalBytes) / largest), 0.f, 1.f), 0, 0);
    fill.SetBackground(DevToolsUI::Purple);
    fill.SetRadius(SIZE_TRACK_RADIUS);
    DevToolsUI::Text(card, "counts",
                     std::to_string(stat.videosOnDisk) + "v / " + std::to_string(stat.audioOnDisk) + "a",
                     DevToolsUI::TextMid, DevToolsUI::FontCaption)
        .SetWidth(CHAPTER_COUNTS_WIDTH);
    DevElement& size = DevToolsUI::Text(card, "size", DevToolsPanel::FormatBytes(stat.totalBytes), DevToolsUI::TextHi,
                                        DevToolsUI::FontLabel, true);
    size.SetWidth(CHAPTER_SIZE_WIDTH);
    size.SetTextAlign(HorizontalAlign::Right, VerticalAlign::Middle);
    DevElement& wipe = DevToolsUI::Btn(&card, "Wipe", Tone::Danger, DevToolsUI::TapSm);
    wipe.GetNode().SetName("wipe");
    wipe.SetWidth(WIPE_WIDTH);
    wipe.SetMargin({.left = WIPE_GAP});
    // The ids are copied into the handler because the local list of stats is gone by the time of a
    // click. The captured tab has to outlive the button.
    DevToolsUI::ButtonOf(wipe).Clicked.Connect(
        wipe, [this, storyId = stat.storyId, chapterId = stat.chapterId] { Wipe(storyId, chapterId); });
  }
}

void DevToolsCloudTab::Wipe(const std::string& storyId, float chapterId) {
  // The ids are used before the refresh, since storyId refers to the copy in the clicked button's
  // handler and the refresh removes that button's row.
  if (R2MediaCache* cache = Cache()) cache->WipeChapter(storyId, chapterId);
  RefreshCloud();
}

}  // namespace lorimend
