#include "engine/media/AudioDevice.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/FrameLoop.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace lorimend {
namespace {

constexpr int LOOPBACK_RATE = 48000;
constexpr int LOOPBACK_CHANNELS = 2;
// A frame longer than this (a stall, a debugger) mixes only this much, as a device would drop the rest.
constexpr double MAX_RENDER_SECONDS = 0.25;

AudioOutput requested = AudioOutput::Automatic;
bool opened = false;

// Headless machines and tests select OpenAL Soft's null driver, which plays nothing on a clock of its own: they are
// better served by the loopback device, which follows the game clock.
bool OnlyNullDriver() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers && std::string_view(drivers) == "null";
}

}  // namespace

AudioDevice& AudioDevice::Get() {
  // Never destroyed: sources on scenes that outlive static destruction still take their services off it. The
  // device itself closes at exit, before those scenes go, and their last calls then do nothing.
  static AudioDevice* device = [] {
    auto* made = new AudioDevice();
    std::atexit([] { Get().Close(); });
    return made;
  }();
  return *device;
}

void AudioDevice::Configure(AudioOutput output) {
  if (opened && output != requested) Log::Warning("[Audio] The sound device is open already; its output stays");
  requested = output;
}

AudioDevice::AudioDevice() {
  Open();
  FrameLoop::Get().AddHook(FramePhase::AfterFrame, [this] { EndFrame(FrameTime::UnscaledDelta()); });
}

void AudioDevice::Close() {
  alcMakeContextCurrent(nullptr);
  if (_context) alcDestroyContext(_context);
  if (_device) alcCloseDevice(_device);
  _context = nullptr;
  _device = nullptr;
  _loopback = false;
}

void AudioDevice::Open() {
  opened = true;
  bool wantsOutput = requested == AudioOutput::Automatic && !OnlyNullDriver();
  if (wantsOutput && OpenOutput()) return;
  if (OpenLoopback()) return;
  Log::Error("[Audio] No sound device could be opened; everything plays silently");
}

bool AudioDevice::OpenOutput() {
  _device = alcOpenDevice(nullptr);
  if (!_device) return false;
  _context = alcCreateContext(_device, nullptr);
  if (_context && alcMakeContextCurrent(_context)) {
    Log::Info("[Audio] Playing through {}", alcGetString(_device, ALC_DEVICE_SPECIFIER));
    return true;
  }
  if (_context) alcDestroyContext(_context);
  alcCloseDevice(_device);
  _context = nullptr;
  _device = nullptr;
  return false;
}

bool AudioDevice::OpenLoopback() {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  _device = openLoopback(nullptr);
  if (!_device) return false;
  const ALCint attributes[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, LOOPBACK_RATE, 0};
  _context = alcCreateContext(_device, attributes);
  if (!_context || !alcMakeContextCurrent(_context)) {
    if (_context) alcDestroyContext(_context);
    alcCloseDevice(_device);
    _context = nullptr;
    _device = nullptr;
    return false;
  }
  _loopback = true;
  Log::Info("[Audio] Mixing on the game clock ({} Hz loopback)", LOOPBACK_RATE);
  return true;
}

int AudioDevice::AddService(std::function<void()> service) {
  _services.push_back({_nextServiceId, std::move(service)});
  return _nextServiceId++;
}

void AudioDevice::RemoveService(int id) {
  std::erase_if(_services, [id](const Service& service) { return service.id == id; });
}

void AudioDevice::EndFrame(double seconds) {
  // Refills come first, so that a sound started this frame is heard this frame. A copy: a service may add or
  // remove services.
  std::vector<Service> services = _services;
  for (const Service& service : services) {
    if (std::any_of(_services.begin(), _services.end(), [&](const Service& live) { return live.id == service.id; }))
      service.run();
  }
  if (_loopback) Render(seconds);
}

void AudioDevice::Render(double seconds) {
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(_device, "alcRenderSamplesSOFT"));
  _pendingFrames += std::clamp(seconds, 0.0, MAX_RENDER_SECONDS) * LOOPBACK_RATE;
  auto frames = static_cast<int>(std::floor(_pendingFrames));
  if (frames <= 0) return;
  _pendingFrames -= frames;
  _mix.resize(static_cast<size_t>(frames) * LOOPBACK_CHANNELS);
  render(_device, _mix.data(), frames);
}

}  // namespace lorimend
