/*
 * Fetches audio files through the media cache, decodes them and delivers the clips. The
 * fire-and-forget calls check their input, then start a coroutine through Run; the awaited path
 * ends in LoadClipAsync, which PrewarmAsync also uses to fill a beat. Both routes ask the cache
 * for a local path first and hand it to Decode, which turns every decoding failure into null, so
 * nothing is delivered unless a clip exists.
 */
#include "game/content/media/R2AudioPrewarmer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/Node.h"
#include "game/content/media/R2MediaCache.h"
#include "story/StoryClip.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace lorimend {
namespace {

Ref<R2AudioPrewarmer>& LiveInstance() {
  static Ref<R2AudioPrewarmer> instance;
  return instance;
}

std::string_view TypeName(R2AudioPrewarmer::AudioType type) {
  switch (type) {
    case R2AudioPrewarmer::AudioType::Wav:
      return "WAV";
    case R2AudioPrewarmer::AudioType::OggVorbis:
      return "Ogg Vorbis";
    // Falls out to the shared return below, so the function has a result on every path.
    case R2AudioPrewarmer::AudioType::Mpeg:
      break;
  }
  return "MPEG audio";
}

std::string StoryNote(std::string_view storyId) {
  return storyId.empty() ? std::string() : fmt::format(", story={}", storyId);
}

// The clip at path, or null with one line that says why. The engine's reader recognises the format by its content;
// the extension only says what the file claims to be.
Task<std::shared_ptr<AudioClip>> Decode(std::string path, std::string fileName, std::string_view what) {
  std::shared_ptr<AudioClip> clip;
  try {
    // A failed load can show itself in two ways, by an exception or by a null clip; both are
    // logged and reach the caller as null.
    clip = co_await AudioClip::LoadAsync(path);
  } catch (...) {
    Log::Error("[R2AudioPrewarmer] exception decoding {}{}: {}", what, fileName,
               DescribeError(std::current_exception()));
    co_return nullptr;
  }
  if (!clip) {
    Log::Error("[R2AudioPrewarmer] {}decode failed for {}: not a playable {} file", what, fileName,
               TypeName(R2AudioPrewarmer::GuessAudioType(fileName)));
  }
  co_return clip;
}

}  // namespace

R2AudioPrewarmer* R2AudioPrewarmer::Instance() { return LiveInstance().Get(); }

void R2AudioPrewarmer::OnCreate() {
  // The first instance wins: a later one destroys its own node and returns before it could take
  // over the reference.
  if (Instance() && Instance() != this) {
    GetNode().Destroy();
    return;
  }
  LiveInstance() = Ref<R2AudioPrewarmer>(*this);
}

void R2AudioPrewarmer::Prewarm(std::string_view storyId, float chapterId, std::shared_ptr<StoryClip> clip,
                               std::string_view fileName) {
  if (!clip || fileName.empty() || clip->audioClip) return;
  // The views are copied into strings because the coroutine can outlive the caller's text. The
  // task itself is dropped, since Run keeps the work going.
  static_cast<void>(Run(PrewarmAsync(std::string(storyId), chapterId, std::move(clip), std::string(fileName))));
}

void R2AudioPrewarmer::Prewarm(float chapterId, std::shared_ptr<StoryClip> clip, std::string_view fileName) {
  Prewarm("", chapterId, std::move(clip), fileName);
}

void R2AudioPrewarmer::PrewarmVoice(std::string_view storyId, float chapterId, std::string_view fileName,
                                    VoiceReceiver assign) {
  if (!assign || fileName.empty()) return;
  static_cast<void>(Run(PrewarmVoiceAsync(std::string(storyId), chapterId, std::string(fileName), std::move(assign))));
}

Task<> R2AudioPrewarmer::PrewarmAsync(std::string storyId, float chapterId, std::shared_ptr<StoryClip> clip,
                                      std::string fileName) {
  if (!clip) co_return;
  // LoadClipAsync already logs the cause of a failure; the error below adds which beat's prewarm
  // was lost.
  std::shared_ptr<AudioClip> loaded = co_await LoadClipAsync(storyId, chapterId, fileName);
  if (!loaded) {
    Log::Error("[R2AudioPrewarmer] audio prewarm failed: {} (chapter {}{})", fileName, ShortestText(chapterId),
               StoryNote(storyId));
    co_return;
  }
  // The shared pointer in the coroutine's parameters keeps the beat alive across the wait, so this
  // write has a target even if the caller has let go.
  clip->audioClip = std::move(loaded);
}

Task<> R2AudioPrewarmer::PrewarmVoiceAsync(std::string storyId, float chapterId, std::string fileName,
                                           VoiceReceiver assign) {
  R2MediaCache* cache = R2MediaCache::Instance();
  // Without a cache a voice line ends quietly, unlike LoadClipAsync, which logs a warning.
  if (!cache) co_return;
  std::optional<std::string> path = co_await cache->RequestAudio(storyId, chapterId, fileName);
  if (!path) {
    Log::Error("[R2AudioPrewarmer] voice download failed: {}", fileName);
    co_return;
  }
  std::shared_ptr<AudioClip> clip = co_await Decode(*path, fileName, "voice ");
  // The receiver is called only with a real clip, so it needs no handling for null.
  if (clip && assign) assign(std::move(clip));
}

Task<std::shared_ptr<AudioClip>> R2AudioPrewarmer::LoadClipAsync(std::string storyId, float chapterId,
                                                                 std::string fileName) {
  R2MediaCache* cache = R2MediaCache::Instance();
  // One test covers both a missing cache and an empty name; the warning prints both values to tell
  // them apart.
  if (!cache || fileName.empty()) {
    Log::Warning("[BGM] LoadClipAsync aborted — mediaCache={} fileName='{}'.", BoolText(cache != nullptr), fileName);
    co_return nullptr;
  }
  Log::Info("[BGM] requesting audio from cache/server: {} (chapter {})", fileName, ShortestText(chapterId));
  std::optional<std::string> path = co_await cache->RequestAudio(storyId, chapterId, fileName);
  if (!path) {
    Log::Error("[BGM] audio download FAILED: {} (chapter {}{}) — server URL unreachable or 404?", fileName,
               ShortestText(chapterId), StoryNote(storyId));
    co_return nullptr;
  }
  Log::Info("[BGM] audio fetched to local cache: {}", *path);
  // The path here is a plain file path, not a URL, as the cache gives for audio. The empty label
  // leaves the log text without the "voice " prefix.
  co_return co_await Decode(*path, fileName, "");
}

R2AudioPrewarmer::AudioType R2AudioPrewarmer::GuessAudioType(std::string_view fileName) {
  std::string lower(fileName);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char from non-ASCII text can hold.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.ends_with(".wav")) return AudioType::Wav;
  if (lower.ends_with(".ogg")) return AudioType::OggVorbis;
  return AudioType::Mpeg;
}

}  // namespace lorimend
