#pragma once
// The program's sound output, opened at first use. It opens the real output when there is one. Without one (no
// sound card, the null driver that headless runs and tests select, or when asked, as the stepped playtest driver
// does) it opens a loopback device that the frame loop renders by the game clock, so sounds play on, and their
// positions advance, exactly with the frames. Sound players hook their once-a-frame refills in here.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace lorimend {

enum class AudioOutput { Automatic, Loopback };

class AudioDevice {
 public:
  static AudioDevice& Get();
  // Chooses the output; it counts only before the device opens, at the first Get.
  static void Configure(AudioOutput output);

  bool IsOpen() const { return _context != nullptr; }
  bool IsLoopback() const { return _loopback; }

  // Runs once a frame, before the frame's sound is mixed; for refilling streams.
  int AddService(std::function<void()> service);
  void RemoveService(int id);

  // What a loopback device mixed in the last frame, interleaved stereo; for level meters and tests.
  std::span<const int16_t> LastMix() const { return _mix; }

  // The frame loop's step: every service runs, then a loopback device mixes this much sound.
  void EndFrame(double seconds);

 private:
  AudioDevice();
  void Open();
  void Close();
  bool OpenOutput();
  bool OpenLoopback();
  void Render(double seconds);

  struct Service {
    int id;
    std::function<void()> run;
  };

  ALCdevice_struct* _device = nullptr;
  ALCcontext_struct* _context = nullptr;
  bool _loopback = false;
  double _pendingFrames = 0;
  std::vector<int16_t> _mix;
  std::vector<Service> _services;
  int _nextServiceId = 1;
};

}  // namespace lorimend
