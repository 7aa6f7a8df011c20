/*
 * Counts frames and unscaled seconds until updateInterval has passed, then rewrites both labels
 * and starts a new window. On the frames between, RefreshAdvance only compares the tag in each
 * text with the label's current font size.
 */
#include "devtools/overlay/PerfHud.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <string>
#include <string_view>

namespace lorimend {
namespace {

constexpr int64_t BYTES_PER_MEBIBYTE = 1048576;
constexpr std::string_view MSPACE_OPEN = "<mspace=";

}  // namespace

std::string PerfHud::MemoryText(int64_t allocatedBytes) {
  if (allocatedBytes <= 0) return "--";
  // Integer division drops the remainder: 157286399 bytes, one short of 150 mebibytes, reads
  // "149".
  return std::to_string(allocatedBytes / BYTES_PER_MEBIBYTE);
}

std::string PerfHud::UsedMemoryMb() { return MemoryText(DeviceInfo::AllocatedBytes()); }

int64_t PerfHud::ShownFps(float fps) { return static_cast<int64_t>(RoundHalfEven(fps)); }

// The unrounded rate is compared, so 49.7 is shown as 50 but coloured Warn.
Color PerfHud::FpsColor(float fps) { return fps >= GOOD_FPS ? Good : fps >= WARN_FPS ? Warn : Bad; }

std::string PerfHud::M0(const Label& label) {
  // A font size of 50 gives an advance of 31, hence "<mspace=31>".
  return std::string(MSPACE_OPEN) + ShortestText(label.FontSize() * MONOSPACE_EM) + ">";
}

void PerfHud::RefreshAdvance(Label* label) {
  if (!label) return;
  const std::string& text = label->Text();
  const size_t open = text.find(MSPACE_OPEN);
  // Without an opening tag close also becomes npos, so the one test below covers both a missing
  // tag and an unclosed one.
  const size_t close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos) return;
  const std::string tag = M0(*label);
  // This runs on most frames, so an unchanged tag leaves the label's text alone.
  if (text.compare(open, close + 1 - open, tag) == 0) return;
  std::string resized = text;
  resized.replace(open, close + 1 - open, tag);
  label->SetText(resized);
}

void PerfHud::OnCreate() {
  if (!fpsText || !memText) {
    std::vector<Label*> labels = GetNode().FindAllInChildren<Label>(true);
    // Unset labels are taken by their order under the node: the first for the frame rate, the
    // second for memory.
    if (!fpsText && !labels.empty()) fpsText = labels[0];
    if (!memText && labels.size() >= 2) memText = labels[1];
  }
  if (memText) memText->SetColor(MemTint);
}

void PerfHud::Update() {
  _frames += 1;
  _elapsed += FrameTime::UnscaledDelta();
  if (_elapsed < updateInterval) {
    // A label given another size keeps the advance at its share of the new one, not only from the next refresh.
    RefreshAdvance(fpsText.Get());
    RefreshAdvance(memText.Get());
    return;
  }
  if (Label* fps = fpsText.Get()) {
    const float rate = static_cast<float>(_frames) / _elapsed;
    fps->SetColor(FpsColor(rate));
    fps->SetText("FPS " + M0(*fps) + std::to_string(ShownFps(rate)) + M1);
  }
  if (Label* mem = memText.Get()) mem->SetText("MEM " + M0(*mem) + UsedMemoryMb() + M1 + " MB");
  _elapsed = 0;
  _frames = 0;
}

}  // namespace lorimend
