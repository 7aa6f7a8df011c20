#pragma once
// A self-built overlay bar at the top of the screen for the active mission: its name on the left, its percentage on
// the right and a thin track below. It follows the mission manager's news and never blocks a tap.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/state/MissionState.h"

#include <vector>

namespace lorimend {

class Label;
class LocalizationManager;
class Node;

class ZB_MissionHud : public Component {
 public:
  static constexpr Color BarBg{0.08f, 0.09f, 0.12f, 0.92f};
  static constexpr Color TrackBg{1, 1, 1, 0.14f};
  static constexpr Color FillColor{0.3f, 0.8f, 0.55f, 1};
  static constexpr Color NameColor{0.92f, 0.95f, 1, 1};
  static constexpr Color PctColor{0.7f, 0.95f, 0.8f, 1};

  void Refresh(const MissionState* state);
  void OnCompleted(const MissionState& state, const std::vector<MissionRewardTier>& paid);

  float ShownFraction() const { return _shownFraction; }
  Node* Panel() const { return _panel.Get(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetFillFraction(float fraction);

  Ref<Node> _panel;
  Ref<Label> _nameLabel;
  Ref<Label> _pctLabel;
  Ref<Node> _fill;
  float _shownFraction = 0;
  float _targetFraction = 0;
  Ref<LocalizationManager> _loc;
  ScopedConnection _changedConnection;
  ScopedConnection _completedConnection;
};

}  // namespace lorimend
