#pragma once
// Plays one video, as a component; the game's video controller drives two of them at once. Each player decodes on a
// thread of its own. The picture shown is picked by the player's own clock, which the frame loop advances by the
// unscaled frame time times the playback speed, so on a stepped clock the video moves exactly with the steps. The
// current picture goes up into a YUV texture the player owns (kept on the CPU only while there is no graphics
// device), and the sound track plays through the audio device, fed from the same clock.
//
// Every player steps in the frame loop's input phase, before any component updates: notices (prepared, error,
// frame ready, end) are sent from there, on the main thread, between frames.
//
// The sound follows the playback speed by playing faster or slower (and so higher or lower); outside 0.25x to 4x it
// is silent. Only the first sound track plays.

#include "engine/core/Signal.h"
#include "engine/media/VideoClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lorimend {

class AudioStream;
class Texture;
class VideoDecoder;
class VideoFrame;

enum class VideoSource { Clip, Url };
enum class VideoAudioOutput { None, Direct };

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // ---- Source. Changing it stops the player.
  VideoSource Source() const { return _source; }
  void SetSource(VideoSource source);
  const std::shared_ptr<VideoClip>& Clip() const { return _clip; }
  void SetClip(std::shared_ptr<VideoClip> clip);
  // A local file: "file:///path" or a plain path. Other schemes fail to prepare.
  const std::string& Url() const { return _url; }
  void SetUrl(std::string url);

  // ---- Playback
  // Opens the source and decodes its first picture on the decoding thread; PrepareCompleted or ErrorReceived follows.
  void Prepare();
  bool IsPrepared() const { return _prepared; }
  bool IsPlaying() const { return _playing; }
  // Prepared and holding a picture, but not playing: after Pause, after the end, or before the first Play.
  bool IsPaused() const { return _prepared && !_playing; }
  // Prepares first when needed. At the end of a video that does not loop it does nothing: it never rewinds.
  void Play();
  void Pause();
  // Stops playback and closes the file; the time goes back to 0. The last picture stays in the texture.
  void Stop();

  // The player's clock, in media seconds. Setting it seeks to the frame showing at that time.
  double Time() const { return _time; }
  void SetTime(double seconds);
  // The frame on show (or being sought); -1 before the first.
  int64_t Frame() const;
  // Seeks exactly: the next picture shown is this frame.
  void SetFrame(int64_t frame);
  double FrameRate() const { return Facts().frameRate; }
  int64_t FrameCount() const { return Facts().frameCount; }
  double Length() const { return Facts().length; }
  int Width() const { return Facts().width; }
  int Height() const { return Facts().height; }

  float PlaybackSpeed() const { return _speed; }
  void SetPlaybackSpeed(float speed);
  // At the end, a looping player sends LoopPointReached and goes on from the first frame.
  bool IsLooping() const { return _looping; }
  void SetLooping(bool loop) { _looping = loop; }
  // On (the default), the clock keeps time and pictures the decoder could not make in time are dropped; off, the
  // clock waits for every picture.
  bool SkipOnDrop() const { return _skipOnDrop; }
  void SetSkipOnDrop(bool skip);
  // On (the default), the player plays when it is enabled with a source.
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }
  // Off by default: FrameReady is sent only when asked for.
  bool SendFrameReadyEvents() const { return _sendFrameReady; }
  void SetSendFrameReadyEvents(bool send) { _sendFrameReady = send; }

  // ---- Sound
  VideoAudioOutput AudioOutputMode() const { return _audioOutput; }
  void SetAudioOutputMode(VideoAudioOutput mode);
  bool DirectAudioMute(int track) const { return _mutedTracks.contains(track); }
  void SetDirectAudioMute(int track, bool mute);
  // The media time of the sound being heard; none while no sound plays.
  std::optional<double> AudioTime() const;

  // ---- Picture
  // The current picture on the graphics device; null without a device or before the first picture.
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  // Lets go of the texture now; the next new picture makes another.
  void ReleaseTexture();
  // The current picture on the CPU; null before the first.
  const VideoFrame* CurrentFrame() const { return _picture.get(); }

  // ---- Notices
  Signal<VideoPlayer&> PrepareCompleted;
  Signal<VideoPlayer&, const std::string&> ErrorReceived;
  Signal<VideoPlayer&, int64_t> FrameReady;
  // The end of the video was reached (looping or not).
  Signal<VideoPlayer&> LoopPointReached;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class NoticeKind { Prepared, Error, FrameReady, End };
  struct Notice {
    NoticeKind kind;
    std::string message;
    int64_t frame = 0;
  };

  // The frame loop's step for every player; installed with the first player.
  static void StepAll();
  const VideoFacts& Facts() const;
  bool HasSource() const;
  std::optional<std::string> SourcePath(std::string& error) const;
  void Unprepare();
  void StartDecoder();
  void CheckPrepared();
  void Advance(double step);
  void ShowPicture(std::unique_ptr<VideoFrame> picture);
  void ReachEnd();
  void SeekTo(int64_t frame);
  void FeedSound(double step);
  void Step();
  void SendNotices();

  VideoSource _source = VideoSource::Clip;
  std::shared_ptr<VideoClip> _clip;
  std::string _url;

  std::unique_ptr<VideoDecoder> _decoder;
  VideoFacts _facts;
  bool _prepared = false;
  bool _playing = false;
  bool _playWhenPrepared = false;
  bool _atEnd = false;
  bool _seeking = false;
  int64_t _seekFrame = -1;
  int64_t _startFrame = -1;  // asked for before the player was prepared
  double _time = 0;
  float _speed = 1;
  bool _looping = false;
  bool _skipOnDrop = true;
  bool _playOnAwake = true;
  bool _sendFrameReady = false;

  VideoAudioOutput _audioOutput = VideoAudioOutput::Direct;
  std::set<int> _mutedTracks;
  std::unique_ptr<AudioStream> _sound;

  std::unique_ptr<VideoFrame> _picture;
  std::shared_ptr<Texture> _texture;
  std::vector<Notice> _notices;
};

}  // namespace lorimend
