/*
 * Connects three stat slots and one diamond slot of the HUD to their widgets, icons and feedback
 * components, and plays value-change effects on them. Wiring has three passes that build on each
 * other: AutoWire fills empty references from the scene, Resolve attaches feedback with a shared
 * emoji spawner and hands it sprites, and Repair gives a known sprite to icons that lack one. All
 * or some of the passes run on creation, on enabling, a frame after a story is announced, and
 * before a slot or diamond effect. Effects asked for by stat name bypass the slots and look up the
 * widget at each call.
 */
#include "game/stats/ZB_LocalHudFeedbackBridge.h"

#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "game/effects/feedback/ReactionImageSpawner.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/stats/StatNames.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>
#include <utility>

namespace lorimend {
namespace {

constexpr std::array<std::string_view, ZB_LocalHudFeedbackBridge::STAT_SLOT_COUNT> SLOT_LABELS{"Stat 0", "Stat 1",
                                                                                               "Stat 2"};
constexpr std::array<std::string_view, 6> STAT_ICON_WORDS{"icon", "power", "heat", "image", "reputation", "bond"};
constexpr std::array<std::string_view, 2> DIAMOND_ICON_WORDS{"gem", "diamond"};
constexpr int PATH_INDEX_DIGITS = 4;

bool IsBlank(std::string_view text) {
  // Empty text counts as blank too, as all_of holds for an empty range. The unsigned char
  // parameter matters because isspace is undefined for negative values.
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

template <size_t N>
bool ContainsAny(std::string_view text, const std::array<std::string_view, N>& words) {
  // Only the text is lowered, so the word lists must stay in lower case. A word may sit anywhere
  // in the name: "PowerIcon" matches both "icon" and "power".
  std::string lower = Lower(text);
  return std::ranges::any_of(words, [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// The first image under the host showing a sprite whose node or sprite name holds one of the words; else the first
// image showing any sprite.
template <size_t N>
Image* FindIconImage(Node& host, const std::array<std::string_view, N>& words) {
  Image* firstWithSprite = nullptr;
  for (Image* image : host.FindAllInChildren<Image>(true)) {
    const auto& sprite = image->GetSprite();
    if (!sprite) continue;
    if (!firstWithSprite) firstWithSprite = image;
    if (ContainsAny(image->GetNode().Name(), words) || ContainsAny(sprite->Name(), words)) return image;
  }
  return firstWithSprite;
}

// From the root down, each level as its sibling index and name: orders widgets as the tree shows them.
std::string HierarchyPath(const Node& node) {
  std::vector<std::string> levels;
  for (const Node* level = &node; level; level = level->Parent()) {
    // Padding makes text order follow number order: sibling 2 sorts before sibling 10, which
    // unpadded text would put first. This holds up to index 9999.
    levels.push_back(PaddedText(level->SiblingIndex(), PATH_INDEX_DIGITS) + ":" + level->Name());
  }
  std::string path;
  // The levels were gathered from the node up to the root, so they are joined in reverse.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    if (!path.empty()) path += "/";
    path += *level;
  }
  return path;
}

Node* FindNodeIgnoringCase(std::string_view name) {
  Node* found = nullptr;
  for (Scene* scene : SceneManager::Get().Scenes()) {
    scene->Root().Visit(true, [&](const Node& node) {
      if (SameStatName(node.Name(), name)) found = const_cast<Node*>(&node);
      // Asks the walk to go on only while nothing is found, so that a later node of the same name
      // does not replace the first.
      return found == nullptr;
    });
    if (found) return found;
  }
  return found;
}

Node* BestCanvasRect() {
  Canvas* canvas = ReactionImageSpawner::ResolveBestActiveCanvas();
  return canvas ? &canvas->GetNode() : nullptr;
}

}  // namespace

ZB_LocalHudFeedbackBridge* ZB_LocalHudFeedbackBridge::Find() {
  // The instance is set in OnCreate; before that, or once it is cleared, the scenes are searched
  // instead.
  if (s_instance) return s_instance.Get();
  return SceneManager::Get().FindFirst<ZB_LocalHudFeedbackBridge>(true);
}

ZB_LocalHudFeedbackBridge::StatSlot& ZB_LocalHudFeedbackBridge::Slot(int index) {
  switch (index) {
    case 0:
      return stat0;
    case 1:
      return stat1;
    // Any index other than 0 and 1 lands here, so a larger STAT_SLOT_COUNT needs a new case as
    // well, or the added slots would share stat2.
    default:
      return stat2;
  }
}

// ---- Lifecycle

void ZB_LocalHudFeedbackBridge::OnCreate() {
  s_instance = *this;
  ResetSlotLabels();
  ResolveAll();
  RepairLocalSprites();
}

void ZB_LocalHudFeedbackBridge::OnEnable() {
  _storyInitialized = ZB_VariableSystem::OnStoryInitialized.Connect(
      [this](const StoryCreatorData& chapter) { OnStoryInitialized(chapter); });
  ResetSlotLabels();
  AutoWireRuntimeStatSlots(nullptr);
  AutoWireCurrency();
  ResolveAll();
  RepairLocalSprites();
}

void ZB_LocalHudFeedbackBridge::OnDisable() { _storyInitialized.Disconnect(); }

void ZB_LocalHudFeedbackBridge::OnDestroy() {
  // Clears the pointer only if it still names this bridge. When a second bridge has been created
  // since, destroying the first leaves the newer one registered.
  if (s_instance.Get() == this) s_instance.Reset();
}

void ZB_LocalHudFeedbackBridge::OnStoryInitialized(const StoryCreatorData& chapter) {
  std::vector<std::string> names;
  names.reserve(chapter.variables.size());
  // The names are copied because the task runs on after this handler returns and must not depend
  // on the chapter still being there.
  for (const StoryVariable& variable : chapter.variables) names.push_back(variable.name);
  std::ignore = Run(RewireAfterFrame(Ref<ZB_LocalHudFeedbackBridge>(this), std::move(names)));
}

Task<> ZB_LocalHudFeedbackBridge::RewireAfterFrame(Ref<ZB_LocalHudFeedbackBridge> bridge,
                                                   std::vector<std::string> chapterVariables) {
  // The stat HUD builds its widgets on the same announcement; they exist a frame later.
  co_await NextFrame();
  // The bridge can be destroyed during the awaited frame, which is why the task holds a Ref and
  // checks it before use.
  if (!bridge) co_return;
  bridge->AutoWireRuntimeStatSlots(&chapterVariables);
  bridge->ResolveAll();
  bridge->RepairLocalSprites();
}

// ---- Wiring

void ZB_LocalHudFeedbackBridge::ResetSlotLabels() {
  for (int index = 0; index < STAT_SLOT_COUNT; ++index) Slot(index).slotName = SLOT_LABELS[index];
}

void ZB_LocalHudFeedbackBridge::AutoWireRuntimeStatSlots(const std::vector<std::string>* chapterVariables) {
  ResetSlotLabels();
  if (chapterVariables) {
    // A variable's position is its slot, so a blank name leaves a gap: "Power", "", "Heat" wires
    // slots 0 and 2. The widget search below packs instead, and the same three names would fill
    // slots 0 and 1.
    for (int index = 0; index < STAT_SLOT_COUNT && std::cmp_less(index, chapterVariables->size()); ++index) {
      const std::string& name = (*chapterVariables)[index];
      if (!IsBlank(name)) AutoWireStat(Slot(index), name);
    }
    return;
  }
  std::vector<std::pair<std::string, ZB_VariableDisplay*>> widgets;
  for (ZB_VariableDisplay* widget : SceneManager::Get().FindAll<ZB_VariableDisplay>(true)) {
    widgets.emplace_back(HierarchyPath(widget->GetNode()), widget);
  }
  // Sorted by path, so the slots follow the order of the tree and not the order in which the
  // search returns widgets.
  std::ranges::sort(widgets, {}, &std::pair<std::string, ZB_VariableDisplay*>::first);
  int slot = 0;
  for (const auto& [path, widget] : widgets) {
    if (slot >= STAT_SLOT_COUNT) break;
    if (IsBlank(widget->variableName)) continue;
    AutoWireStat(Slot(slot++), widget->variableName);
  }
}

void ZB_LocalHudFeedbackBridge::AutoWireStat(StatSlot& slot, std::string_view name) {
  // A blank name keeps the stat name the slot already has. Below, only empty references are
  // filled, so authored ones stay as they are.
  if (!IsBlank(name)) slot.runtimeStatName = name;
  if (!slot.display) slot.display = ZB_VariableDisplay::FindByStat(slot.runtimeStatName);
  // Called for its effect, not its result: the spawner then exists and has the current canvas,
  // even when no host is found and the function returns early.
  SharedEmojiSpawner();
  Node* host = slot.feedbackHost.Get();
  if (!host && slot.display) host = &slot.display->GetNode();
  // Last resort: a node that merely bears the stat's name, after the authored host and the
  // display's own node.
  if (!host) host = FindNodeIgnoringCase(slot.runtimeStatName);
  if (!host) return;
  if (!slot.feedbackHost) slot.feedbackHost = host;
  if (!slot.iconImage) slot.iconImage = FindIconImage(*host, STAT_ICON_WORDS);
  if (!slot.valueText) slot.valueText = host->FindInChildren<Label>(true);
  if (!slot.localSprite) {
    // The display's current icon is preferred; the sprite of the icon image is remembered only
    // when the display gives none.
    slot.localSprite = slot.display ? slot.display->CurrentIconSprite() : nullptr;
    if (!slot.localSprite && slot.iconImage) slot.localSprite = slot.iconImage->GetSprite();
  }
}

void ZB_LocalHudFeedbackBridge::AutoWireCurrency() {
  CurrencySlot& slot = diamonds;
  Node* host = slot.feedbackHost.Get();
  if (!host && slot.display) host = &slot.display->GetNode();
  if (!host) host = SceneManager::Get().FindNode(DIAMOND_COUNTER_NAME, true);
  if (!host) return;
  if (!slot.feedbackHost) slot.feedbackHost = host;
  if (!slot.display) {
    // The counter may sit above the host or below it, so the parents are tried first and then the
    // children.
    CurrencyDisplayUI* counter = host->GetInParent<CurrencyDisplayUI>();
    if (!counter) counter = host->FindInChildren<CurrencyDisplayUI>(true);
    slot.display = counter;
  }
  if (!slot.iconImage) slot.iconImage = FindIconImage(*host, DIAMOND_ICON_WORDS);
  if (!slot.valueText) slot.valueText = host->FindInChildren<Label>(true);
  if (!slot.localSprite && slot.iconImage) slot.localSprite = slot.iconImage->GetSprite();
}

void ZB_LocalHudFeedbackBridge::AutoWireFromScene() {
  AutoWireRuntimeStatSlots(nullptr);
  AutoWireCurrency();
  ResolveAll();
  RepairLocalSprites();
}

ReactionImageSpawner& ZB_LocalHudFeedbackBridge::SharedEmojiSpawner() {
  if (!_localEmojiSpawner) _localEmojiSpawner = GetNode().GetOrAdd<ReactionImageSpawner>();
  // Looked up at each call because the best canvas can change. When there is none, the spawner
  // keeps the parent it had.
  if (Node* canvas = BestCanvasRect()) _localEmojiSpawner->spawnParent = canvas;
  return *_localEmojiSpawner;
}

void ZB_LocalHudFeedbackBridge::GiveStatEmoji(UIValueChangeFeedback& feedback, std::string_view statName,
                                              std::shared_ptr<Sprite> sprite) {
  // A null sprite leaves the earlier emoji in place, so callers may pass on whatever they found.
  // Stat names other than the three below have no field here and change nothing.
  if (!sprite) return;
  if (SameStatName(statName, "POWER")) {
    feedback.powerEmojiSprite = std::move(sprite);
  } else if (SameStatName(statName, "HEAT")) {
    feedback.heatEmojiSprite = std::move(sprite);
  } else if (SameStatName(statName, "IMAGE")) {
    feedback.imageEmojiSprite = std::move(sprite);
  }
}

void ZB_LocalHudFeedbackBridge::ResolveAll() {
  for (int index = 0; index < STAT_SLOT_COUNT; ++index) ResolveStat(Slot(index));
  ResolveCurrency();
}

// The slot's host is its authored one, else its display's object, else its icon's; the feedback on it, added when
// missing, plays with the shared emoji spawner.
template <typename Slot>
bool ZB_LocalHudFeedbackBridge::AttachFeedback(Slot& slot) {
  Node* host = slot.feedbackHost.Get();
  if (!host && slot.display) host = &slot.display->GetNode();
  if (!host && slot.iconImage) host = &slot.iconImage->GetNode();
  if (!host) return false;
  // The host is stored even when it came from the display or the icon, so later passes settle on
  // the same node and reuse its feedback component.
  slot.feedbackHost = host;
  slot.feedback = host->GetOrAdd<UIValueChangeFeedback>();
  slot.feedback->emojiSpawner = SharedEmojiSpawner();
  return true;
}

void ZB_LocalHudFeedbackBridge::ResolveStat(StatSlot& slot) {
  if (!slot.display) slot.display = ZB_VariableDisplay::FindByStat(slot.runtimeStatName);
  if (!AttachFeedback(slot)) return;
  // Sprites are tried from most to least current: what the widget shows now, the one remembered in
  // the slot, then the icon image's.
  std::shared_ptr<Sprite> sprite = slot.display ? slot.display->CurrentIconSprite() : nullptr;
  if (!sprite) sprite = slot.localSprite;
  if (!sprite && slot.iconImage) sprite = slot.iconImage->GetSprite();
  GiveStatEmoji(*slot.feedback, slot.runtimeStatName, std::move(sprite));
}

void ZB_LocalHudFeedbackBridge::ResolveCurrency() {
  CurrencySlot& slot = diamonds;
  // A wider search than AutoWireCurrency, which needs a host: any currency display in the scenes
  // will do, and its node can then become the host.
  if (!slot.display) slot.display = SceneManager::Get().FindFirst<CurrencyDisplayUI>(true);
  if (!AttachFeedback(slot)) return;
  // Here the icon image comes before the remembered sprite, so a changed icon reaches the emoji at
  // the next resolve.
  std::shared_ptr<Sprite> sprite = slot.iconImage ? slot.iconImage->GetSprite() : nullptr;
  if (!sprite) sprite = slot.localSprite;
  if (sprite) slot.feedback->diamondEmojiSprite = std::move(sprite);
}

void ZB_LocalHudFeedbackBridge::RepairLocalSprites() {
  // Must come after ResolveAll to reach the emoji, since the feedback components it fills are
  // attached there.
  for (int index = 0; index < STAT_SLOT_COUNT; ++index) RepairStat(Slot(index));
  RepairCurrency();
}

void ZB_LocalHudFeedbackBridge::RepairStat(StatSlot& slot) {
  std::shared_ptr<Sprite> sprite = slot.display ? slot.display->CurrentIconSprite() : nullptr;
  if (!sprite) sprite = slot.localSprite;
  if (!sprite && slot.iconImage) sprite = slot.iconImage->GetSprite();
  if (!sprite) return;
  // Fills an empty image only; an icon that already shows a sprite is not overwritten.
  if (slot.iconImage && !slot.iconImage->GetSprite()) slot.iconImage->SetSprite(sprite);
  if (slot.display) slot.display->EnsureIconSprite(sprite);
  if (slot.feedback) GiveStatEmoji(*slot.feedback, slot.runtimeStatName, sprite);
}

void ZB_LocalHudFeedbackBridge::RepairCurrency() {
  CurrencySlot& slot = diamonds;
  std::shared_ptr<Sprite> sprite = slot.iconImage ? slot.iconImage->GetSprite() : nullptr;
  if (!sprite) sprite = slot.localSprite;
  if (!sprite) return;
  if (slot.iconImage && !slot.iconImage->GetSprite()) slot.iconImage->SetSprite(sprite);
  if (slot.feedback) slot.feedback->diamondEmojiSprite = sprite;
}

// ---- Live stat feedback

UIValueChangeFeedback* ZB_LocalHudFeedbackBridge::LiveFeedback(std::string_view statName) {
  if (IsBlank(statName)) return nullptr;
  ZB_VariableDisplay* widget = ZB_VariableDisplay::FindByStat(statName);
  // The widget must carry the very name asked for, ignoring ASCII case; otherwise the effect would
  // play on another stat's widget.
  if (!widget || !SameStatName(widget->variableName, statName)) return nullptr;
  // Set up again at each call, so a widget built after the last wiring pass still gets its
  // feedback, spawner and emoji.
  auto& feedback = widget->GetNode().GetOrAdd<UIValueChangeFeedback>();
  feedback.emojiSpawner = SharedEmojiSpawner();
  GiveStatEmoji(feedback, statName, widget->CurrentIconSprite());
  return &feedback;
}

void ZB_LocalHudFeedbackBridge::PlayStatFeedback(std::string_view statName, float delta) {
  if (UIValueChangeFeedback* feedback = LiveFeedback(statName)) feedback->PlayChange(delta);
}

void ZB_LocalHudFeedbackBridge::PlayStatFeedback(std::string_view statName, float delta, Node& source) {
  if (UIValueChangeFeedback* feedback = LiveFeedback(statName)) feedback->PlayChangeFrom(delta, source);
}

bool ZB_LocalHudFeedbackBridge::PlayStatFeedbackWithoutStreams(std::string_view statName, float delta) {
  UIValueChangeFeedback* feedback = LiveFeedback(statName);
  // False tells the caller that no widget shows this stat and nothing was played.
  if (!feedback) return false;
  feedback->PlayChangeWithoutEmojiStreams(delta);
  return true;
}

float ZB_LocalHudFeedbackBridge::EstimateStatFeedbackDuration(std::string_view statName, float delta) {
  UIValueChangeFeedback* feedback = LiveFeedback(statName);
  // Size and direction are passed apart: -3 becomes 3 with false, and 0 counts as a gain. Without
  // a widget the estimate is 0, so a caller has nothing to wait for.
  return feedback ? feedback->EstimateEmojiStreamCompletionDelay(std::abs(delta), delta >= 0) : 0;
}

// ---- Diamonds

void ZB_LocalHudFeedbackBridge::PlayDiamondFeedback(float delta, Node* source) {
  // All three passes run first, so a counter that appeared since the last wiring is picked up. The
  // pulse below plays even if no feedback was found.
  AutoWireCurrency();
  ResolveCurrency();
  RepairCurrency();
  if (diamonds.feedback) {
    if (source) {
      diamonds.feedback->PlayChangeFrom(delta, *source);
    } else {
      diamonds.feedback->PlayChange(delta);
    }
  }
  PlayDiamondPulse(source);
}

void ZB_LocalHudFeedbackBridge::PlayDiamondPulse(Node* source) {
  // The template is searched for once and then kept; an empty reference starts the search again at
  // the next pulse.
  if (!diamondPulseTemplate) {
    for (Scene* scene : SceneManager::Get().Scenes()) {
      scene->Root().Visit(true, [&](const Node& node) {
        if (SameStatName(node.Name(), DIAMOND_PULSE_NAME)) diamondPulseTemplate = const_cast<Node*>(&node);
        return !diamondPulseTemplate;
      });
      if (diamondPulseTemplate) break;
    }
  }
  if (!diamondPulseTemplate) return;
  Node* parent = diamondPulseParent ? diamondPulseParent.Get() : BestCanvasRect();
  if (!parent) return;

  // The pulse is made active only further down, after its parts are copied and its position is
  // set, so it does not show half built or in the wrong place.
  Node& pulse = parent->AddChild(std::string(DIAMOND_PULSE_RUNTIME_NAME), false);
  pulse.Place({0.5f, 0.5f}, {0, 0});
  pulse.SetScale(1);
  Node& templateNode = *diamondPulseTemplate;
  if (auto* system = templateNode.Get<ParticleSystem>()) system->CopyTo(pulse).SetRaycastTarget(false);
  // Only the template's direct children that have a particle system are copied; deeper nodes and
  // other components are left out. Raycasts are turned off on the copies so that the pulse does
  // not catch pointer input.
  for (size_t index = 0; index < templateNode.ChildCount(); ++index) {
    Node& part = templateNode.Child(index);
    auto* system = part.Get<ParticleSystem>();
    if (!system) continue;
    Node& copy = pulse.AddChild(part.Name());
    copy.Place({0.5f, 0.5f}, part.Size(), part.AnchoredPosition());
    system->CopyTo(copy).SetRaycastTarget(false);
  }

  // The starting point is the centre of the source if there is one, else the first touch, else the
  // middle of the screen: (960, 540) on a 1920 by 1080 screen.
  Vec2 world = SceneManager::Get().ScreenSize() * 0.5f;
  if (source) {
    world = Apply(source->LocalToWorld(), source->LocalRect().Center());
  } else if (const auto& touches = PointerInput::Touches(); !touches.empty()) {
    world = touches.front().position;
  }
  // The pulse is anchored at its parent's centre, so the point is brought into the parent's space
  // and the centre subtracted. A local point (300, 200) with the centre at (100, 50) gives (200,
  // 150).
  pulse.SetAnchoredPosition(Apply(parent->WorldToLocal(), world) - parent->LocalRect().Center());
  pulse.SetActive(true);
  // A system on the pulse itself is started with one call for the whole effect; without one, each
  // copied part has to be started on its own.
  if (auto* root = pulse.Get<ParticleSystem>()) {
    root->Play(true);
  } else {
    for (ParticleSystem* part : pulse.FindAllInChildren<ParticleSystem>()) part->Play(false);
  }
  // The pulse ends itself: its parent outlives the bridge when the bridge goes first.
  std::ignore = pulse.Run(DestroyAfter(Ref<Node>(pulse), std::max(diamondPulseLifetime, MIN_DIAMOND_PULSE_LIFETIME)));
}

Task<> ZB_LocalHudFeedbackBridge::DestroyAfter(Ref<Node> node, float seconds) {
  co_await Seconds(seconds);
  // The node may already have gone with its parent during the wait, so the reference is checked
  // first.
  if (node) node->Destroy();
}

// ---- Developer calls

void ZB_LocalHudFeedbackBridge::PlaySlot(StatSlot& slot, float delta) {
  // Passing the slot's own name keeps it unchanged while the three passes bring this one slot up
  // to date before the effect.
  AutoWireStat(slot, slot.runtimeStatName);
  ResolveStat(slot);
  RepairStat(slot);
  if (slot.feedback) slot.feedback->PlayChange(delta);
}

void ZB_LocalHudFeedbackBridge::DebugStat0Plus() { PlaySlot(stat0, debugMagnitude); }
void ZB_LocalHudFeedbackBridge::DebugStat0Minus() { PlaySlot(stat0, -debugMagnitude); }
void ZB_LocalHudFeedbackBridge::DebugStat1Plus() { PlaySlot(stat1, debugMagnitude); }
void ZB_LocalHudFeedbackBridge::DebugStat1Minus() { PlaySlot(stat1, -debugMagnitude); }
void ZB_LocalHudFeedbackBridge::DebugStat2Plus() { PlaySlot(stat2, debugMagnitude); }
void ZB_LocalHudFeedbackBridge::DebugStat2Minus() { PlaySlot(stat2, -debugMagnitude); }
void ZB_LocalHudFeedbackBridge::DebugDiamondsPlus() { PlayDiamondFeedback(debugMagnitude, nullptr); }
void ZB_LocalHudFeedbackBridge::DebugDiamondsMinus() { PlayDiamondFeedback(-debugMagnitude, nullptr); }

void ZB_LocalHudFeedbackBridge::DebugSweep() {
  // Only the sweep: stopping the pulses' own tasks would leave their nodes behind.
  _sweep.Stop();
  _sweep = Run(Sweep(Ref<ZB_LocalHudFeedbackBridge>(this)));
}

Task<> ZB_LocalHudFeedbackBridge::Sweep(Ref<ZB_LocalHudFeedbackBridge> bridge) {
  // Gains come first and then losses. With a magnitude of 5, the three stats and the diamonds get
  // 5 in turn, then the same four get -5.
  for (float sign : {1.f, -1.f}) {
    for (int index = 0; index < STAT_SLOT_COUNT; ++index) {
      // Checked again after each wait, because the bridge can be destroyed between two steps.
      if (!bridge) co_return;
      bridge->PlaySlot(bridge->Slot(index), sign * bridge->debugMagnitude);
      // A negative delay is raised to 0, which leaves no added pause between the steps.
      co_await RealSeconds(std::max(bridge->debugSweepStepDelay, 0.f));
    }
    if (!bridge) co_return;
    bridge->PlayDiamondFeedback(sign * bridge->debugMagnitude, nullptr);
    // No wait follows the last diamond step, as nothing comes after it.
    if (sign > 0) co_await RealSeconds(std::max(bridge->debugSweepStepDelay, 0.f));
  }
}

}  // namespace lorimend
