/*
 * Fills the mission pop-up with the values handed to Setup and closes it when the start button is
 * clicked. OnCreate connects the button, while Setup may run again for another mission, so it
 * rewrites both labels, the poster, the progress and the ambient effect.
 */
#include "game/missions/MissionStartPanel.h"

#include "engine/core/Format.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/particles/MissionPanelAmbientFx.h"
#include "game/hud/ButtonHaptics.h"

#include <cctype>

namespace lorimend {
namespace {

// The result is a view into the caller's text and must not outlive it; text of blanks alone gives
// an empty view.
std::string_view Trimmed(std::string_view text) {
  // The parameter is unsigned because std::isspace is undefined for negative values, which the
  // bytes of non-ASCII text can be.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

void MissionStartPanel::OnCreate() {
  MissionPopUp::OnCreate();
  if (startButton) startButton->Clicked.Connect(*this, [this] { OnStartClicked(); });
}

void MissionStartPanel::Setup(const std::string& missionId, const std::string& missionName, float percent,
                              std::shared_ptr<Sprite> icon, std::span<const MissionRewardTier> tiers) {
  // Translations come from the server: a malformed one such as "Mission {" shows as written.
  SetLabel(titleText.Get(), FormatText(LocGet("Mission {0}"), {Trimmed(missionId)}));
  SetLabel(missionNameText.Get(), missionName.empty() ? LocGet("New Mission") : ToUpper(missionName));

  if (Image* poster = posterImage.Get()) {
    // Read before the first SetSprite; a later read would take a mission's icon for the authored
    // poster.
    if (!_defaultPosterTaken) {
      _defaultPoster = poster->GetSprite();
      _defaultPosterTaken = true;
    }
    // A mission without an icon shows the authored poster, not the one the last mission left behind.
    poster->SetSprite(icon ? std::move(icon) : _defaultPoster);
  }
  ShowProgress(tiers, percent);
  MissionPanelAmbientFx::ShowFor(GetNode(), startButton ? &startButton->GetNode() : nullptr);
}

void MissionStartPanel::OnStartClicked() {
  ButtonHaptics::Play(HapticCue::Selection, startButton.Get());
  CloseUIPanel();
}

}  // namespace lorimend
