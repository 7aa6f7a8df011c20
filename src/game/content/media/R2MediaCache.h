#pragma once
// Keeps every video and audio file of the loaded chapters on disk when somebody asks for it: a missing file is taken
// out of the chapter's preserved package first, and only then downloaded, once however many callers ask, in a few
// parallel lanes per media kind. It also owns the chapter tokens that give each chapter folder its versioned name,
// wipes chapters and the whole cache, and keeps counters and a ring of recent events for the developer panel.
//
// One live instance, placed in the boot scene: reachable through Instance() and DependencyResolver. Main thread only,
// except the token map, which any thread may read.

#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "engine/io/CancelToken.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class R2CloudConfig;

class R2MediaCache final : public Component {
 public:
  enum class LaneKind : int32_t { Video = 0, Audio = 1 };

  static constexpr size_t MAX_EVENTS = 200;
  static constexpr int DEFAULT_VIDEO_LANES = 3;
  static constexpr int DEFAULT_AUDIO_LANES = 2;

  // One registered media file. A copy handed to a caller shows the entry as it was when the request ended.
  struct Entry {
    LaneKind kind = LaneKind::Video;
    std::string storyId;
    float chapterId = 0;
    std::string fileName;
    std::filesystem::path localPath;
    std::optional<std::string> remoteUrl;
    // Set while a download runs; every caller that joins it waits on this.
    std::optional<Completion<bool>> downloadTask;
    bool onDisk = false;
    double downloadStartUtc = 0;
  };

  struct EventEntry {
    double timeUtc = 0;
    std::string kind;
    std::string storyId;
    float chapterId = 0;
    std::string fileName;
    int64_t bytes = 0;
    std::string note;
  };

  struct EntryInfo {
    LaneKind kind = LaneKind::Video;
    std::string storyId;
    float chapterId = 0;
    std::string fileName;
    std::filesystem::path localPath;
    bool onDisk = false;
    bool downloading = false;
    int64_t bytesOnDisk = 0;
    double downloadStartUtc = 0;
  };

  struct ChapterStat {
    std::string storyId;
    float chapterId = 0;
    int videosOnDisk = 0;
    int audioOnDisk = 0;
    int64_t totalBytes = 0;
  };

  struct TrackedKey {
    std::string storyId;
    float chapterId = 0;

    friend bool operator==(const TrackedKey&, const TrackedKey&) = default;
  };

  // Lane sizes; each is read once, when the first download of its kind starts.
  int maxConcurrentVideoDownloads = DEFAULT_VIDEO_LANES;
  int maxConcurrentAudioDownloads = DEFAULT_AUDIO_LANES;

  // The live instance, or null.
  static R2MediaCache* Instance();

  // ---- Registration and requests. A file name that would leave its chapter folder is refused, so it counts as
  // missing. The overloads without a story id act on the empty story id.
  void RegisterVideo(std::string_view storyId, float chapterId, std::string_view fileName);
  void RegisterVideo(float chapterId, std::string_view fileName);
  void RegisterAudio(std::string_view storyId, float chapterId, std::string_view fileName);
  void RegisterAudio(float chapterId, std::string_view fileName);
  // Registers each name and starts its download without waiting.
  void PrefetchAll(std::string_view storyId, float chapterId, const std::vector<std::string>& videoFileNames);
  void PrefetchAll(float chapterId, const std::vector<std::string>& videoFileNames);
  // The file URL of the video once it is on disk; none when it cannot be had.
  Task<std::optional<std::string>> RequestVideo(std::string storyId, float chapterId, std::string fileName);
  Task<std::optional<std::string>> RequestVideo(float chapterId, std::string fileName);
  // The plain path of the audio file once it is on disk; none when it cannot be had.
  Task<std::optional<std::string>> RequestAudio(std::string storyId, float chapterId, std::string fileName);
  Task<std::optional<std::string>> RequestAudio(float chapterId, std::string fileName);
  // The entry once the file is on disk or cannot be had; none for an unregistered key, and for an entry wiped
  // while its download ran.
  Task<std::optional<Entry>> EnsureDownloaded(std::string key);
  void DeleteVideo(std::string_view storyId, float chapterId, std::string_view fileName);
  void DeleteVideo(float chapterId, std::string_view fileName);

  // ---- Maintenance. Wiping a chapter stops its downloads; whoever waits on them gets none.
  void WipeChapter(std::string_view storyId, float chapterId);
  void WipeChapter(float chapterId);
  void WipeAll();
  // Deletes the whole cache folder; at the earliest start-up stage of every run, so no media survive a restart.
  static void WipeDisk();
  void ResetSession();
  // Counts a chapter JSON file the loader read (ok) or failed to read.
  void LogJsonDownload(std::string_view storyId, float chapterId, std::string_view fileName, int64_t bytes, bool ok);

  // ---- Diagnostics.
  std::vector<TrackedKey> GetTrackedKeys() const;
  std::vector<float> GetTrackedChapterIds() const;
  std::vector<EntryInfo> GetEntries() const;
  std::vector<ChapterStat> GetChapterStats() const;
  // Oldest first.
  std::vector<EventEntry> RecentEvents() const;
  int SessionDownloadsCompleted() const { return _sessionDownloadsCompleted; }
  int SessionDownloadsFailed() const { return _sessionDownloadsFailed; }
  int SessionDeletes() const { return _sessionDeletes; }
  int64_t SessionBytesDownloaded() const { return _sessionBytesDownloaded; }
  double SessionStartUtc() const { return _sessionStartUtc; }

  // ---- Paths and keys. The story id becomes one safe folder name; chapter folders carry the registered token.
  static std::filesystem::path CacheRoot();
  static std::filesystem::path StoryRoot(std::string_view storyId);
  static std::filesystem::path ChapterRoot(std::string_view storyId, float chapterId);
  static std::filesystem::path ChapterRoot(float chapterId);
  static std::filesystem::path VideosDir(std::string_view storyId, float chapterId);
  static std::filesystem::path VideosDir(float chapterId);
  static std::filesystem::path AudioDir(std::string_view storyId, float chapterId);
  static std::filesystem::path AudioDir(float chapterId);
  static std::string VideoKey(std::string_view storyId, float chapterId, std::string_view fileName);
  static std::string AudioKey(std::string_view storyId, float chapterId, std::string_view fileName);
  // Registers the chapter's folder token (the current UTC ticks when empty), made safe for a folder name, and
  // returns it.
  static std::string SetChapterToken(std::string_view storyId, float chapterId, std::string_view token);
  // The registered token, or the empty string.
  static std::string GetChapterToken(std::string_view storyId, float chapterId);
  // ASCII letters, digits, "_" and "-" stay; every other byte becomes "_".
  static std::string SanitizeToken(std::string_view token);
  // "file://" before an absolute path, "file:///" before any other, backslashes as "/"; none for an empty path.
  static std::optional<std::string> FileUrl(std::string_view localPath);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Task<std::optional<Entry>> Ensure(std::string key);
  Task<std::optional<std::string>> Request(LaneKind kind, std::string storyId, float chapterId, std::string fileName);
  Task<> RunDownload(std::string key, uint64_t generation, Completion<bool> done, CancelToken cancel);
  void Register(LaneKind kind, std::string_view storyId, float chapterId, std::string_view fileName);
  const R2CloudConfig* Config();
  void AddEvent(std::string_view kind, std::string_view storyId, float chapterId, std::string_view fileName,
                int64_t bytes, std::string_view note);
  void NoteCacheHit(const std::string& key, const Entry& entry, bool recovered);
  void StopDownload(const std::string& key);
  void CleanStaleLeftovers() const;

  int _sessionDownloadsCompleted = 0;
  int _sessionDownloadsFailed = 0;
  int _sessionDeletes = 0;
  int64_t _sessionBytesDownloaded = 0;
  double _sessionStartUtc = 0;
  std::deque<EventEntry> _events;
  std::set<std::string> _loggedCacheHit;
  std::map<std::string, Entry> _entries;
  // Which registration an entry is; a download that ends after its entry was wiped finds another number, or none.
  std::map<std::string, uint64_t> _generations;
  // The running download of each entry, so that a wipe can stop it.
  std::map<std::string, CancelToken> _downloads;
  uint64_t _lastGeneration = 0;
  std::optional<Semaphore> _videoSem;
  std::optional<Semaphore> _audioSem;
  bool _live = false;
};

}  // namespace lorimend
