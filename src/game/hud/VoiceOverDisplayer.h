#pragma once
// The voice-over on/off button of the gameplay screen. It is shown only while the chapter being played has voice
// lines in the current language, checked when a chapter starts, when the language changes and a few times a second;
// hiding it stops the voice line that plays. Its icon follows the saved voice-over toggle, which a tap switches.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace lorimend {

class Button;
class CanvasGroup;
class Image;
class LocalizationManager;
class Sprite;

class VoiceOverDisplayer : public Component {
 public:
  // The button on the node, else the first below it, inactive ones included, when unset.
  Ref<Button> button;
  // The image on the button's node when unset.
  Ref<Image> iconImage;
  std::shared_ptr<Sprite> enabledIcon;
  std::shared_ptr<Sprite> disabledIcon;
  double recheckInterval = 0.75;

  void Reevaluate();
  void RefreshIcon();
  void OnTapped();
  bool IsShown() const { return _shown; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetShown(bool shown);
  Task<> CheckLoop();

  Ref<CanvasGroup> _cg;
  Ref<LocalizationManager> _loc;
  bool _shown = false;
  std::vector<ScopedConnection> _news;
  TaskHandle _checkLoop;
};

}  // namespace lorimend
