#pragma once
// The shared motion of the side offer buttons: a while after a chapter starts the button slides in from the screen's
// side, stays for a few seconds and slides out again; the end of the chapter takes it away sooner. Each chapter
// offers it again until the player takes the offer, once per chapter while the app runs. The concrete buttons say
// what the offer is, how long it waits and stays, and what a tap does. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

#include <set>

namespace lorimend {

class Button;
class CanvasGroup;

class SideOfferButton : public Component {
 public:
  static constexpr float DEFAULT_SLIDE_SECONDS = 0.7f;
  static constexpr float DEFAULT_HIDDEN_X = -200;
  static constexpr float DEFAULT_VISIBLE_X = 0;
  static constexpr float SLIDE_IN_OVERSHOOT = 1.4f;
  static constexpr float SLIDE_OUT_OVERSHOOT = 1.2f;
  // The fade takes this share of the slide.
  static constexpr float FADE_SHARE = 0.7f;

  // ---- Authored. The group is the one on the node when not set, or one is added.
  Ref<CanvasGroup> canvasGroup;
  float slideDuration = DEFAULT_SLIDE_SECONDS;
  float hiddenX = DEFAULT_HIDDEN_X;
  float visibleX = DEFAULT_VISIBLE_X;

  // Shown or sliding in.
  bool IsVisible() const { return _isVisible; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual Button* OfferButton() const = 0;
  virtual void OnTapped() = 0;
  virtual float AppearDelay() const = 0;
  virtual float StayDuration() const = 0;
  // Asked once the delay has passed; false ends the flow without showing anything.
  virtual bool MayAppear() { return true; }
  virtual void HandleEpisodeStarted(float episodeNumber) = 0;
  void HandleEpisodeEnded(float episodeNumber);

  bool WasShownIn(float episodeNumber) const { return _shownEpisodes.contains(episodeNumber); }
  // The offer of the current chapter was taken: it is not made again in this chapter while the app runs.
  void MarkCurrentEpisodeUsed() { _shownEpisodes.insert(_currentEpisode); }
  float CurrentEpisode() const { return _currentEpisode; }
  void SetCurrentEpisode(float episodeNumber) { _currentEpisode = episodeNumber; }

  void StartFlow();
  // Stops the waiting or staying, and takes a visible button away.
  void StopFlow();
  void SlideIn();
  void SlideOut();
  void HideInstant();
  void SetInteractable(bool interactable) const;

 private:
  Task<> FlowRoutine();
  void SetX(float x);
  void SetAlpha(float alpha) const;

  ScopedConnection _episodeStarted;
  ScopedConnection _episodeEnded;
  Ref<Node> _rt;
  TaskHandle _flowRoutine;
  Sequence _slideTween;
  bool _isVisible = false;
  float _currentEpisode = 0;
  std::set<float> _shownEpisodes;
};

}  // namespace lorimend
