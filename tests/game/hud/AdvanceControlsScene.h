#pragma once
// The advance controls as the gameplay screen holds them, on a launched save with the stepped clock: a next button
// with its faces, waiting look and label, and the auto-play toggle beside fast-forward. Taps go through the pointer
// input, as a finger's do.

#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/NextButton.h"
#include "game/state/SaveFixture.h"

namespace lorimend::testing {

class AdvanceControlsScene : public SaveFixture {
 protected:
  static constexpr Vec2 NEXT_AT{540, 200};
  static constexpr Vec2 TOGGLE_AT{440, 200};
  static constexpr Vec2 FAST_FORWARD_AT{640, 200};
  static constexpr Vec2 BUTTON_SIZE{160, 120};

  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch();
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Stretch();
    canvasNode->Add<Canvas>();
  }

  NextButton& AddNextButton() {
    Node& root = canvasNode->AddChild("NextButton", false);
    root.Stretch();
    auto& next = root.Add<NextButton>();
    next.canvasGroup = &root.Add<CanvasGroup>();
    Node& face = Placed(root, "button (ADVANCE-CONV)", NEXT_AT);
    next.enabledImage = &face.Add<Image>();
    next.button = &face.Add<Button>();
    next.disabledImage = &face.AddChild("disabledImage").Add<Image>();
    next.LoadingAnim = &face.AddChild("LoadingAnim");
    Node& text = face.AddChild("buttonText");
    text.Add<Label>().SetText("Next");
    next.buttonText = &text;
    root.SetActive(true);
    return next;
  }

  AutoPlayController& AddAutoPlay() {
    Node& root = canvasNode->AddChild("AutoPlayControls", false);
    root.Stretch();
    auto& autoPlay = root.Add<AutoPlayController>();
    autoPlay.canvasGroup = &root.Add<CanvasGroup>();
    Node& toggle = Placed(root, "toggleButton", TOGGLE_AT);
    toggle.Add<Image>();
    autoPlay.toggleButton = &toggle.Add<Button>();
    Node& fastForward = Placed(root, "fastForwardButton", FAST_FORWARD_AT);
    fastForward.Add<Image>();
    autoPlay.fastForwardButton = &fastForward.Add<Button>();
    autoPlay.fastForwardActive = &fastForward.AddChild("fastForwardActive");
    autoPlay.fastForwardDisabled = &fastForward.AddChild("fastForwardDisabled");
    root.SetActive(true);
    return autoPlay;
  }

  // A tap on the middle of a button, and the frame that delivers it.
  void Tap(Vec2 world) {
    PointerInput::Tap({world.x, SceneManager::Get().ScreenSize().y - world.y});
    frames.Step();
  }

  UserDataManager* save = nullptr;
  Node* canvasNode = nullptr;

 private:
  static Node& Placed(Node& parent, std::string name, Vec2 centre) {
    Node& node = parent.AddChild(std::move(name));
    node.Place({0, 0}, BUTTON_SIZE, centre - BUTTON_SIZE / 2.f);
    return node;
  }
};

}  // namespace lorimend::testing
