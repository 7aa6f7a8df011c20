#pragma once
// Connects the heads-up display's first three stat widgets and its diamond counter to the value-change feedback:
// makes sure each carries a UIValueChangeFeedback, gives them one shared emoji spawner (on the bridge's own node)
// and the emoji that fits each, repairs missing icon sprites, and offers the game stat feedback by stat name, its
// duration estimate, diamond feedback and a diamond pulse at a source. The chat's stat badges, the choice handler and
// the stat effects reach it through Instance (else Find). One per scene. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class CurrencyDisplayUI;
class Image;
class Label;
class ParticleSystem;
class ReactionImageSpawner;
class Sprite;
class UIValueChangeFeedback;
class ZB_VariableDisplay;
struct StoryCreatorData;

class ZB_LocalHudFeedbackBridge final : public Component {
 public:
  static constexpr std::string_view DIAMOND_PULSE_NAME = "diamond pulse";
  static constexpr std::string_view DIAMOND_PULSE_RUNTIME_NAME = "DiamondPulseFx Runtime";
  static constexpr std::string_view DIAMOND_COUNTER_NAME = "DiamondCurrency";
  static constexpr float MIN_DIAMOND_PULSE_LIFETIME = 0.05f;
  static constexpr int STAT_SLOT_COUNT = 3;

  struct StatSlot {
    std::string slotName;
    std::string runtimeStatName;
    Ref<Node> feedbackHost;
    Ref<ZB_VariableDisplay> display;
    Ref<Label> valueText;
    Ref<Image> iconImage;
    std::shared_ptr<Sprite> localSprite;
    Ref<UIValueChangeFeedback> feedback;
  };

  struct CurrencySlot {
    Ref<Node> feedbackHost;
    Ref<CurrencyDisplayUI> display;
    Ref<Label> valueText;
    Ref<Image> iconImage;
    std::shared_ptr<Sprite> localSprite;
    Ref<UIValueChangeFeedback> feedback;
  };

  // The bridge created last; null once that one is destroyed.
  static ZB_LocalHudFeedbackBridge* Instance() { return s_instance.Get(); }
  // Instance, else the first bridge of the loaded scenes, inactive ones included.
  static ZB_LocalHudFeedbackBridge* Find();

  StatSlot stat0;
  StatSlot stat1;
  StatSlot stat2;
  CurrencySlot diamonds;
  // A node carrying the particle systems of the pulse; else the scene node named "diamond pulse".
  Ref<Node> diamondPulseTemplate;
  Ref<Node> diamondPulseParent;
  float diamondPulseLifetime = 2.5f;
  float debugMagnitude = 3;
  float debugSweepStepDelay = 0.18f;

  void PlayStatFeedback(std::string_view statName, float delta);
  void PlayStatFeedback(std::string_view statName, float delta, Node& source);
  bool PlayStatFeedbackWithoutStreams(std::string_view statName, float delta);
  float EstimateStatFeedbackDuration(std::string_view statName, float delta);
  void PlayDiamondFeedback(float delta, Node* source = nullptr);
  void PlayDiamondPulse(Node* source);

  void AutoWireFromScene();
  void RepairLocalSprites();

  void DebugStat0Plus();
  void DebugStat0Minus();
  void DebugStat1Plus();
  void DebugStat1Minus();
  void DebugStat2Plus();
  void DebugStat2Minus();
  void DebugDiamondsPlus();
  void DebugDiamondsMinus();
  void DebugSweep();

  StatSlot& Slot(int index);
  ReactionImageSpawner* LocalEmojiSpawner() const { return _localEmojiSpawner.Get(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ResetSlotLabels();
  // With the chapter's variable names, else from the scene's widgets.
  void AutoWireRuntimeStatSlots(const std::vector<std::string>* chapterVariables);
  void AutoWireStat(StatSlot& slot, std::string_view name);
  void AutoWireCurrency();
  void ResolveAll();
  void ResolveStat(StatSlot& slot);
  void ResolveCurrency();
  template <typename Slot>
  bool AttachFeedback(Slot& slot);
  void RepairStat(StatSlot& slot);
  void RepairCurrency();
  ReactionImageSpawner& SharedEmojiSpawner();
  UIValueChangeFeedback* LiveFeedback(std::string_view statName);
  void PlaySlot(StatSlot& slot, float delta);
  void OnStoryInitialized(const StoryCreatorData& chapter);
  static Task<> RewireAfterFrame(Ref<ZB_LocalHudFeedbackBridge> bridge, std::vector<std::string> chapterVariables);
  static Task<> DestroyAfter(Ref<Node> node, float seconds);
  void GiveStatEmoji(UIValueChangeFeedback& feedback, std::string_view statName, std::shared_ptr<Sprite> sprite);
  static Task<> Sweep(Ref<ZB_LocalHudFeedbackBridge> bridge);

  Ref<ReactionImageSpawner> _localEmojiSpawner;
  ScopedConnection _storyInitialized;
  TaskHandle _sweep;

  static inline Ref<ZB_LocalHudFeedbackBridge> s_instance;
};

}  // namespace lorimend
