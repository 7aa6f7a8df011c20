#pragma once
// Moves a label's characters: a typewriter reveal whose characters pop in one after another, with longer waits after
// punctuation, and a vertical wave that runs across the line once or again and again. It only sets the label's
// visible-character limit and moves and scales its character quads in a layer of its own, so nothing is shaped
// again. One motion runs at a time; starting one stops the one before. Motions run on unscaled time, at most
// MAX_MOTION_DELTA a frame, so they go on while the game is paused and a slow frame slows them rather than jumps.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <vector>

namespace lorimend {

class CharacterEffects;
class Label;

class ZB_TextMotion final : public Component {
 public:
  static constexpr float MAX_MOTION_DELTA = 1.f / 30.f;

  // Stops a running motion without showing what it hid, then reveals the text from floor(fraction x count)
  // characters on (at most count - 1). Rate at least 1 a second, fraction in [0, 1], multipliers at least 1, pop at
  // least 0.01 s.
  void PlayPrintReveal(float charactersPerSecond, float initialVisibleFraction, float shortPauseMultiplier,
                       float longPauseMultiplier, float popDuration);
  // Shows every character, waits the delay, then runs one wave; duration at least 0.01 s, amplitude in ems.
  void PlayWaveOnce(float duration, float amplitudeEm, float delay);
  // Shows every character, waits the initial delay, then repeats a wave and the loop delay until stopped.
  void PlayWaveLoop(float duration, float amplitudeEm, float initialDelay, float loopDelay);
  // Stops, shows every character and puts every character back in its place.
  void StopAndShowAll();
  // Stops and hides every character.
  void HideAll();
  bool IsAnimating() const { return _motion.IsRunning(); }

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The label on this node, looked up again while there is none.
  Label* FindText();
  void Stop(bool showAll);
  // Every character in its place; the layer is dropped with the label's text, so it is asked for each time.
  void Flatten();
  CharacterEffects* Effects();

  Task<> Reveal(float charactersPerSecond, float initialVisibleFraction, float shortPauseMultiplier,
                float longPauseMultiplier, float popDuration);
  // One coroutine a motion, with no inner tasks: stopping it stops everything it was doing.
  Task<> Wave(float duration, float amplitudeEm, float firstDelay, bool loop, float loopDelay);
  void ApplyPop(const std::vector<float>& revealTimes, int visibleCount, float elapsed, float popDuration);
  void ApplyWave(float progress, float amplitudeEm);

  Ref<Label> _text;
  TaskHandle _motion;
  CharacterEffects* _effects = nullptr;
};

}  // namespace lorimend
