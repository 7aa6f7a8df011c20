#include "game/missions/MissionCompletePanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/effects/particles/MissionPanelAmbientFx.h"
#include "game/hud/ButtonHaptics.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/store/ads/RvCooldown.h"
#include "services/bootstrap/TarsidoGame.h"

#include <cstdint>
#include <tuple>

namespace lorimend {
namespace {

constexpr int64_t DOUBLE = 2;
constexpr float PROGRESSION_VOLUME = 1;

}  // namespace

void MissionCompletePanel::OnCreate() {
  MissionPopUp::OnCreate();
  if (rvButton) rvButton->Clicked.Connect(*this, [this] { std::ignore = Run(OnRvDouble()); });
  if (claimButton) claimButton->Clicked.Connect(*this, [this] { OnClaimClicked(); });
}

void MissionCompletePanel::Setup(const std::string& missionName, float percent, int gems,
                                 std::span<const MissionRewardTier> allTiers) {
  _gems = gems;
  _rvConsumed = false;
  // An earlier advertisement that never ended must not take this mission's double with it.
  _rvPending = false;
  ++_offer;
  SetLabel(subtitleText.Get(), ToUpper(missionName));
  ShowProgress(allTiers, percent);
  SetLabel(rewardAmountText.Get(), std::to_string(gems));
  // Translations come from the server: a malformed one such as "GET {" shows as written and the panel still works.
  SetLabel(rvAmountText.Get(), FormatText(LocGet("GET {0}"), {DOUBLE * static_cast<int64_t>(gems)}));
  const bool canDouble = gems > 0;
  if (rvOffer) rvOffer->SetActive(canDouble);
  if (rvButton) rvButton->GetNode().SetActive(canDouble);
  MissionPanelAmbientFx::ShowFor(GetNode(), claimButton ? &claimButton->GetNode() : nullptr);
}

Task<> MissionCompletePanel::OnRvDouble() {
  ButtonHaptics::Play(HapticCue::Selection, rvButton.Get());
  if (_rvPending) co_return;
  if (_rvConsumed || _gems <= 0) {
    CloseUIPanel();
    co_return;
  }
  if (!services::TarsidoGame::Ads::IsRewardedReady()) co_return;

  _rvPending = true;
  const int offer = _offer;
  const int gems = _gems;
  bool granted = false;
  try {
    granted = co_await services::TarsidoGame::Ads::ShowRewardedAsync(std::string(PLACEMENT_RV));
  } catch (...) {
    // A failed advertisement ends the routine with the panel open and the double still offered.
    if (offer == _offer) _rvPending = false;
    throw;
  }
  if (offer != _offer) {
    // Watched for the earlier mission: the player gets what it offered, and the new offer stays as it is.
    if (granted) GrantDouble(gems);
    co_return;
  }
  _rvPending = false;
  if (granted && !_rvConsumed) {
    _rvConsumed = true;
    GrantDouble(gems);
  }
  CloseUIPanel();
}

void MissionCompletePanel::GrantDouble(int gems) {
  RvCooldown::Stamp();
  AnalyticsLocal::RvWatched(PLACEMENT_RV);
  if (auto* currency = DependencyResolver::Resolve<CurrencyManager>()) {
    currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(gems));
  }
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) {
    audio->PlayProgressionSound(PROGRESSION_VOLUME, HapticCue::None);
  }
}

void MissionCompletePanel::OnClaimClicked() {
  ButtonHaptics::Play(HapticCue::Selection, claimButton.Get());
  CloseUIPanel();
}

}  // namespace lorimend
