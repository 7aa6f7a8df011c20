// The sample's sounds are synthesised when it is published, so nobody hears them before a player does: these checks
// stand in for an ear. Nothing may clip, a music loop must join its end to its start without a click, and the music
// must sit well under the voice lines it plays beneath.

#include "engine/core/Scheduler.h"
#include "engine/io/Files.h"
#include "engine/media/SoundReader.h"
#include "game/content/loader/ChapterPackage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

const fs::path PUBLISHED = LORIMEND_SAMPLE_CONTENT;

// A sample this close to full scale has been clipped, or will be by the first resampler.
constexpr int CLIPPING_LEVEL = 32700;
// The jump from a loop's last sample to its first may be no larger than nine in ten of the loop's own steps from one
// sample to the next. A loop that was cut instead of wrapped jumps by about its whole level.
constexpr double SEAM_STEP_PERCENTILE = 0.9;
// The loudest music track stays at least this far under the quietest voice line.
constexpr double MUSIC_UNDER_VOICES_DB = 6;

struct Decoded {
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved

  size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// Decoding is worker work in the game, and the tests hold it to that.
Decoded Decode(const fs::path& file) {
  Decoded sound;
  std::thread([&] {
    auto text = Files::Read(file);
    if (!text) {
      ADD_FAILURE() << file << " cannot be read";
      return;
    }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(text->begin(), text->end());
    std::string error;
    auto reader = SoundReader::Open(bytes, error);
    if (!reader) {
      ADD_FAILURE() << file << ": " << error;
      return;
    }
    sound.channels = reader->Channels();
    std::vector<SoundChunk> chunks;
    while (reader->Next(chunks)) {
    }
    for (const SoundChunk& chunk : chunks)
      sound.samples.insert(sound.samples.end(), chunk.samples.begin(), chunk.samples.end());
  }).join();
  return sound;
}

double RmsDb(const Decoded& sound) {
  double sum = 0;
  for (int16_t s : sound.samples) sum += static_cast<double>(s) * s;
  return 20 * std::log10(std::sqrt(sum / static_cast<double>(sound.samples.size())) / 32768.0);
}

int Peak(const Decoded& sound) {
  int peak = 0;
  for (int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// How far each channel jumps from the loop's last frame back to its first, against how far it steps inside the loop.
void ExpectSeamlessLoop(const Decoded& sound, const std::string& name) {
  const size_t frames = sound.Frames();
  ASSERT_GT(frames, 2u) << name;
  for (int channel = 0; channel < sound.channels; ++channel) {
    auto at = [&](size_t frame) { return static_cast<int>(sound.samples[frame * sound.channels + channel]); };
    std::vector<int> steps;
    steps.reserve(frames - 1);
    for (size_t frame = 1; frame < frames; ++frame) steps.push_back(std::abs(at(frame) - at(frame - 1)));
    const auto rank = static_cast<size_t>(SEAM_STEP_PERCENTILE * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(rank), steps.end());
    EXPECT_LE(std::abs(at(0) - at(frames - 1)), steps[rank]) << name << " clicks at its seam, channel " << channel;
  }
}

TEST(SampleSound, NothingClipsLoopsJoinWithoutAClickAndTheMusicSitsUnderTheVoices) {
  // The test's thread stands for the game's main thread, so that the decodes are seen to run off it.
  Scheduler::Get().AdoptCurrentThread();
  std::map<std::string, fs::path> music, voices, effects;
  for (const auto& story : fs::directory_iterator(PUBLISHED / "authoring")) {
    for (const auto& folder : fs::directory_iterator(story.path())) {
      auto text = Files::Read(folder.path() / "chapter.json");
      if (!text) continue;
      std::string error;
      auto chapter = ChapterPackage::ParseChapter(*text, &error);
      ASSERT_TRUE(chapter) << folder.path() << ": " << error;
      const fs::path audio = folder.path() / "Audio";
      if (!chapter->musicFile.empty()) music[chapter->musicFile] = audio / chapter->musicFile;
      for (const auto& bgm : chapter->sceneBgms) music[bgm->musicFile] = audio / bgm->musicFile;
      for (const auto& scene : chapter->scenes)
        for (const auto& segment : scene->segments)
          for (const auto& clip : segment->clips) {
            if (!clip->audioFile.empty()) effects[clip->audioFile] = audio / clip->audioFile;
            if (!clip->voiceFile.empty()) voices[clip->voiceFile] = audio / clip->voiceFile;
          }
    }
  }
  ASSERT_FALSE(music.empty());

  // Checks a group of one-shots for clipping and returns the level of the quietest.
  auto quietest = [](const std::map<std::string, fs::path>& files) {
    double level = 0;
    for (const auto& [name, file] : files) {
      const Decoded sound = Decode(file);
      if (sound.samples.empty()) continue;
      EXPECT_LT(Peak(sound), CLIPPING_LEVEL) << name;
      level = std::min(level, RmsDb(sound));
    }
    return level;
  };
  quietest(effects);
  const double quietestVoice = quietest(voices);
  double loudestMusic = -200;
  for (const auto& [name, file] : music) {
    const Decoded sound = Decode(file);
    if (sound.samples.empty()) continue;
    EXPECT_LT(Peak(sound), CLIPPING_LEVEL) << name;
    ExpectSeamlessLoop(sound, name);
    loudestMusic = std::max(loudestMusic, RmsDb(sound));
  }
  if (!voices.empty()) EXPECT_LE(loudestMusic, quietestVoice - MUSIC_UNDER_VOICES_DB);
}

}  // namespace
}  // namespace lorimend
