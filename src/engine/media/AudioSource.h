#pragma once
// Plays clips, as a component: one clip at a time that can loop, pause, seek and report its time, and any number of
// one-shots on top of it (short sounds played once, which the volume and mute also govern). Short clips play from
// their decoded buffer; long ones stream. Everything is heard without position: the game's sound is all 2D.

#include "engine/media/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace lorimend {

class AudioStream;
class ClipStreamer;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  // Stops what plays.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // From the start, or from the time set while stopped.
  void Play();
  // Stops the clip and the one-shots; the time goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // False while paused.
  bool IsPlaying() const { return _playing && !_paused; }

  bool Loop() const { return _loop; }
  void SetLoop(bool loop);
  // Seconds into the clip.
  double Time() const;
  void SetTime(double seconds);
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  bool Mute() const { return _mute; }
  void SetMute(bool mute);
  // On (the default), the source plays its clip when it is enabled.
  bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool play) { _playOnAwake = play; }

  // Plays a short clip once on top of whatever plays, at the source's volume times this scale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  int OneShotsPlaying() const { return static_cast<int>(_oneShots.size()); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    unsigned source;
    std::shared_ptr<AudioClip> clip;
    float scale;
  };

  float Gain(float scale = 1) const { return _mute ? 0.f : _volume * scale; }
  void ApplyGain();
  void StopClip();
  void Refill();
  void Service();

  std::shared_ptr<AudioClip> _clip;
  bool _playing = false;
  bool _paused = false;
  bool _loop = false;
  float _volume = 1;
  bool _mute = false;
  bool _playOnAwake = true;
  double _startTime = 0;  // where the next Play starts; reported until the first sound is heard

  unsigned _source = 0;  // plays a decoded clip
  std::unique_ptr<AudioStream> _stream;
  std::unique_ptr<ClipStreamer> _streamer;
  std::vector<OneShot> _oneShots;
  int _service = 0;
};

}  // namespace lorimend
