#pragma once
// Turns a chapter's audio files into playable clips ahead of time, so that a beat's sound, a voice line and the
// chapter music are ready when playback reaches them. The file comes from the media cache (out of the chapter's
// package, or downloaded); the decoded clip goes to its receiver: into the beat, through a callback for a voice
// line, or as the result of an awaited load for the chapter music.
//
// One live instance, placed in the game scene beside the media cache: reachable through Instance(). Main thread only.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lorimend {

class AudioClip;
struct StoryClip;

class R2AudioPrewarmer final : public Component {
 public:
  enum class AudioType { Wav, OggVorbis, Mpeg };
  using VoiceReceiver = std::function<void(std::shared_ptr<AudioClip>)>;

  // The live instance, or null.
  static R2AudioPrewarmer* Instance();

  // Starts loading the beat's clip when the beat has none yet. The beat may be held through an aliasing pointer
  // into its chapter, which then stays alive until the clip is in.
  void Prewarm(std::string_view storyId, float chapterId, std::shared_ptr<StoryClip> clip, std::string_view fileName);
  void Prewarm(float chapterId, std::shared_ptr<StoryClip> clip, std::string_view fileName);
  // Starts loading a voice line and hands it to assign once decoded; assign is never called when that fails. The
  // work belongs to the prewarmer and ends with it.
  void PrewarmVoice(std::string_view storyId, float chapterId, std::string_view fileName, VoiceReceiver assign);

  static Task<> PrewarmAsync(std::string storyId, float chapterId, std::shared_ptr<StoryClip> clip,
                             std::string fileName);
  static Task<> PrewarmVoiceAsync(std::string storyId, float chapterId, std::string fileName, VoiceReceiver assign);
  // The decoded clip, or null on any failure (logged).
  static Task<std::shared_ptr<AudioClip>> LoadClipAsync(std::string storyId, float chapterId, std::string fileName);

  // By extension, ignoring letter case: ".wav", ".ogg", and MPEG audio for anything else.
  static AudioType GuessAudioType(std::string_view fileName);

 protected:
  void OnCreate() override;
};

}  // namespace lorimend
