#pragma once
// A small frame-rate and memory readout on two labels, refreshed twice a second on unscaled time, so that a paused
// game still reads. The frame rate shown is the mean over the window, coloured by how healthy it is; the numbers sit
// in fixed-advance markup so that their width never jumps with the digits. Independent of the developer panel.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace lorimend {

class Label;

class PerfHud final : public Component {
 public:
  static constexpr Color Good{0.49f, 0.88f, 0.54f, 1};
  static constexpr Color Warn{1, 0.84f, 0.29f, 1};
  static constexpr Color Bad{1, 0.48f, 0.48f, 1};
  static constexpr Color MemTint{0.62f, 0.8f, 1, 1};
  static constexpr float GOOD_FPS = 50;
  static constexpr float WARN_FPS = 30;
  // Every glyph between the tags takes this share of the label's font size as its advance.
  static constexpr float MONOSPACE_EM = 0.62f;
  static constexpr const char* M1 = "</mspace>";

  Ref<Label> fpsText;
  Ref<Label> memText;
  float updateInterval = 0.5f;

  // Whole mebibytes allocated, or "--" when the platform does not tell.
  static std::string UsedMemoryMb();
  static std::string MemoryText(int64_t allocatedBytes);
  // The whole number shown for a rate, ties to even, and its colour, chosen on the rate itself.
  static int64_t ShownFps(float fps);
  static Color FpsColor(float fps);
  // The opening fixed-advance tag for a label: the markup's advance is in units, so the em share is taken of its size.
  static std::string M0(const Label& label);

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  // Rewrites the label's opening tag when its font size changed since the text was written.
  static void RefreshAdvance(Label* label);

  float _elapsed = 0;
  int _frames = 0;
};

}  // namespace lorimend
