/*
 * Play turns a cue and an optional button into a log line and, unless the button's click effect
 * takes over, a call to AudioManager. It builds the path first, then looks for a BtnClickEffect on
 * the button's node, and that effect decides which of the two routes runs. SourcePath and CueName
 * supply the text of the line and can be used by themselves.
 */
#include "game/hud/ButtonHaptics.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioManager.h"
#include "game/effects/polish/BtnClickEffect.h"

#include <array>
#include <vector>

namespace lorimend {

namespace {

// Indexed by the numeric value of HapticCue, so the order here has to follow the enum.
constexpr std::array<std::string_view, 10> CUE_NAMES = {
    "None",        "Selection",  "LightImpact", "MediumImpact", "HeavyImpact",
    "RigidImpact", "SoftImpact", "Success",     "Warning",      "Failure",
};

}  // namespace

std::string_view ButtonHaptics::CueName(HapticCue cue) {
  auto index = static_cast<size_t>(cue);
  // A value past the table reads as "None" instead of indexing out of range.
  return index < CUE_NAMES.size() ? CUE_NAMES[index] : CUE_NAMES[0];
}

std::string ButtonHaptics::SourcePath(const Node* node) {
  if (!node) return std::string(UNKNOWN_SOURCE);
  std::vector<const Node*> chain;
  for (const Node* at = node; at; at = at->Parent()) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

void ButtonHaptics::Play(HapticCue cue, const Button* sourceButton) {
  std::string path = SourcePath(sourceButton ? &sourceButton->GetNode() : nullptr);
  const BtnClickEffect* effect = sourceButton ? sourceButton->GetNode().Get<BtnClickEffect>() : nullptr;
  // The line names the effect's own cue, not the one passed in, because the passed cue is dropped
  // on this route.
  if (effect && effect->useAudioEffect) {
    Log::Info("[Haptics] routed-via BtnClickEffect source={} cue={}", path, CueName(effect->hapticCue));
    return;
  }
  Log::Info("[Haptics] direct source={} cue={}", path, CueName(cue));
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayHaptic(cue);
}

}  // namespace lorimend
