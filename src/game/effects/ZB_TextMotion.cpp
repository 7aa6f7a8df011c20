/*
 * Runs one coroutine at a time that either uncovers a label's characters with a pop or sends a
 * wave along them. Each public call first goes through Stop, which ends the running motion and
 * flattens the characters, then clamps its arguments and hands the new coroutine to _motion.
 * Reveal and Wave advance by Step each frame and let ApplyPop and ApplyWave write scales or
 * offsets into the effects layer. The label can vanish between frames, so both look it up again
 * after a wait before touching it.
 */
#include "game/effects/ZB_TextMotion.h"

#include "engine/core/Clock.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/text/CharacterEffects.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace lorimend {
namespace {

// Reveal divides by the rate, so it must stay above zero.
constexpr float MIN_CHARACTERS_PER_SECOND = 1;
constexpr float MIN_PAUSE_MULTIPLIER = 1;
// ApplyPop and Wave divide by their durations, so a zero must not get through.
constexpr float MIN_DURATION = 0.01f;
// A popping character never shrinks to nothing, so it always has a quad to draw.
constexpr float MIN_POP_SCALE = 0.01f;
// The out-back curve of the pop: from 0 through a peak near 1.2 (at about 0.52) to 1.
constexpr float POP_CUBIC = 3.6f;
// Must stay exactly 1 below POP_CUBIC: at progress 0 the curve is 1 - 3.6 + 2.6 = 0, and at 0.5 it
// is 1 - 0.45 + 0.65 = 1.2.
constexpr float POP_SQUARE = 2.6f;

constexpr uint32_t LINE_FEED = 0x000A;
constexpr uint32_t EM_DASH = 0x2014;
constexpr uint32_t ELLIPSIS = 0x2026;

// The clock of reveals, waves and delays alike. A negative delta counts as 0, so elapsed time
// never runs backwards.
float Step() { return std::clamp(FrameTime::UnscaledDelta(), 0.f, ZB_TextMotion::MAX_MOTION_DELTA); }

float PopEase(float progress) {
  float back = progress - 1;
  return 1 + POP_CUBIC * back * back * back + POP_SQUARE * back * back;
}

// How much longer than usual the wait after this character is.
float PauseFactor(uint32_t codepoint, float shortPause, float longPause) {
  // Looks at one character alone: three full stops in a row lengthen three waits, a single
  // ellipsis character only one.
  switch (codepoint) {
    case LINE_FEED:
    case ',':
    case ':':
    case ';':
    case EM_DASH:
      return shortPause;
    case '.':
    case '!':
    case '?':
    case ELLIPSIS:
      return longPause;
    default:
      return 1;
  }
}

}  // namespace

void ZB_TextMotion::OnCreate() { FindText(); }

void ZB_TextMotion::OnDisable() { Stop(true); }

// Uses _text directly, because FindText could attach a new layer during teardown. The coroutine
// stops first, so it cannot write to a layer already removed.
void ZB_TextMotion::OnDestroy() {
  _motion.Stop();
  if (Label* label = _text.Get(); label && _effects) label->RemoveEffects(*_effects);
  _effects = nullptr;
}

// _text and _effects are set as a pair. _effects is a raw pointer, so it is used only after the
// label is found to be still there.
Label* ZB_TextMotion::FindText() {
  if (!_text) {
    _text = GetNode().Get<Label>();
    _effects = _text ? &_text->AddEffects() : nullptr;
  }
  return _text.Get();
}

CharacterEffects* ZB_TextMotion::Effects() { return FindText() ? _effects : nullptr; }

void ZB_TextMotion::Flatten() {
  if (CharacterEffects* effects = Effects()) effects->Reset();
}

// Without showAll the visible limit stays as it is, which lets HideAll and a new reveal take over
// without a flash. The motion is stopped even when there is no label.
void ZB_TextMotion::Stop(bool showAll) {
  _motion.Stop();
  _motion.Reset();
  Label* label = FindText();
  if (!label) return;
  if (showAll) label->SetMaxVisibleCharacters(INT_MAX);
  Flatten();
}

void ZB_TextMotion::StopAndShowAll() { Stop(true); }

void ZB_TextMotion::HideAll() {
  Stop(false);
  if (Label* label = FindText()) label->SetMaxVisibleCharacters(0);
}

void ZB_TextMotion::PlayPrintReveal(float charactersPerSecond, float initialVisibleFraction, float shortPauseMultiplier,
                                    float longPauseMultiplier, float popDuration) {
  // What is hidden stays hidden, so the label never flashes whole before the reveal sets its own limit.
  Stop(false);
  Label* label = FindText();
  if (!label || label->Text().empty()) return;
  // The handle is kept so that Stop can end the coroutine. Reveal relies on the limits applied
  // here and does not check its arguments again.
  _motion =
      Run(Reveal(std::max(charactersPerSecond, MIN_CHARACTERS_PER_SECOND), std::clamp(initialVisibleFraction, 0.f, 1.f),
                 std::max(shortPauseMultiplier, MIN_PAUSE_MULTIPLIER),
                 std::max(longPauseMultiplier, MIN_PAUSE_MULTIPLIER), std::max(popDuration, MIN_DURATION)));
}

void ZB_TextMotion::PlayWaveOnce(float duration, float amplitudeEm, float delay) {
  Stop(true);
  Label* label = FindText();
  if (!label || label->Text().empty()) return;
  _motion = Run(Wave(std::max(duration, MIN_DURATION), std::max(amplitudeEm, 0.f), std::max(delay, 0.f), false, 0));
}

void ZB_TextMotion::PlayWaveLoop(float duration, float amplitudeEm, float initialDelay, float loopDelay) {
  Stop(true);
  Label* label = FindText();
  if (!label || label->Text().empty()) return;
  _motion = Run(Wave(std::max(duration, MIN_DURATION), std::max(amplitudeEm, 0.f), std::max(initialDelay, 0.f), true,
                     std::max(loopDelay, 0.f)));
}

Task<> ZB_TextMotion::Reveal(float charactersPerSecond, float initialVisibleFraction, float shortPauseMultiplier,
                             float longPauseMultiplier, float popDuration) {
  Label* label = FindText();
  int count = label->CharacterCount();
  // The label can count no characters although its text is not empty; revealTimes.back() below
  // needs at least one entry.
  if (count <= 0) {
    label->SetMaxVisibleCharacters(INT_MAX);
    Flatten();
    co_return;
  }
  // With 10 characters, a fraction of 0.25 shows 2 at once. A fraction of 1 gives 10 and is cut to
  // 9, so the last character is still revealed by the motion.
  int initialVisible = std::clamp(static_cast<int>(std::floor(initialVisibleFraction * static_cast<float>(count))), 0,
                                  std::max(count - 1, 0));
  // The pause after a punctuation mark falls after the mark has appeared: it lengthens the next character's wait.
  float wait = 1 / charactersPerSecond;
  std::vector<float> revealTimes(static_cast<size_t>(count), 0.f);
  float sum = 0;
  // Times add up from the first hidden character. At 10 a second with a short pause of 3, "Hi,
  // you" from nothing gives 0.1, 0.2 and 0.3 for "Hi,", then 0.6 for the space and 0.7 for "y".
  for (int index = initialVisible; index < count; ++index) {
    float factor =
        index == 0 ? 1 : PauseFactor(label->Character(index - 1).codepoint, shortPauseMultiplier, longPauseMultiplier);
    sum += wait * factor;
    revealTimes[static_cast<size_t>(index)] = sum;
  }
  float finish = revealTimes.back() + popDuration;

  int visible = initialVisible;
  float elapsed = 0;
  label->SetMaxVisibleCharacters(visible);
  // Runs on past the last reveal time until that character's pop is over. One step may uncover
  // several characters: about three at 100 a second and 1/30 s.
  while (elapsed < finish) {
    elapsed += Step();
    while (visible < count && elapsed >= revealTimes[static_cast<size_t>(visible)]) ++visible;
    label->SetMaxVisibleCharacters(visible);
    ApplyPop(revealTimes, visible, elapsed, popDuration);
    co_await NextFrame();
    label = FindText();
    if (!label) co_return;
  }
  // Lifts the limit altogether rather than leaving it at count, so a longer text set later is not
  // cut off.
  label->SetMaxVisibleCharacters(INT_MAX);
  Flatten();
}

// Expects a label to exist; Reveal calls it only after finding one.
void ZB_TextMotion::ApplyPop(const std::vector<float>& revealTimes, int visibleCount, float elapsed,
                             float popDuration) {
  Label* label = FindText();
  CharacterEffects* effects = Effects();
  // A text changed under the reveal has other characters; only those both know are touched.
  int count = std::min(static_cast<int>(revealTimes.size()), label->CharacterCount());
  for (int index = 0; index < count; ++index) {
    float scale = 1;
    float sincePop = elapsed - revealTimes[static_cast<size_t>(index)];
    // With a pop of 0.2 s, a character revealed at 0.5 is halfway at 0.6 and drawn at 1.2 times
    // its size.
    if (index < visibleCount && label->IsCharacterVisible(index) && sincePop >= 0 && sincePop < popDuration) {
      scale = std::max(PopEase(std::clamp(sincePop / popDuration, 0.f, 1.f)), MIN_POP_SCALE);
    }
    // Written for characters outside their pop too, so a finished pop lands on exactly 1.
    effects->SetScale(index, scale);
  }
}

Task<> ZB_TextMotion::Wave(float duration, float amplitudeEm, float firstDelay, bool loop, float loopDelay) {
  for (float delay = firstDelay;; delay = loopDelay) {
    // A delay of 0 takes no frame.
    for (float waited = 0; waited < delay; waited += Step()) co_await NextFrame();
    Label* label = FindText();
    if (!label) co_return;
    label->SetMaxVisibleCharacters(INT_MAX);
    // The duration is above zero, so each cycle waits at least one frame; a loop with no delay
    // cannot spin without yielding.
    for (float elapsed = 0; elapsed < duration;) {
      elapsed += Step();
      if (!FindText()) co_return;
      ApplyWave(std::clamp(elapsed / duration, 0.f, 1.f), amplitudeEm);
      co_await NextFrame();
    }
    // The last progress is 1, where the swell is only nearly zero; the reset puts the characters
    // back exactly.
    Flatten();
    if (!loop) co_return;
  }
}

void ZB_TextMotion::ApplyWave(float progress, float amplitudeEm) {
  Label* label = FindText();
  CharacterEffects* effects = Effects();
  int count = label->CharacterCount();
  // The swell makes the wave grow in and fade out over the cycle; the travelling sine moves it along the line.
  float swell = std::sin(progress * std::numbers::pi_v<float>) * label->ShapedFontSize() * amplitudeEm;
  // At least 1, so a single character does not divide by zero.
  float span = static_cast<float>(std::max(count - 1, 1));
  for (int index = 0; index < count; ++index) {
    if (!label->IsCharacterVisible(index)) continue;
    // The line spans one full sine period and progress shifts it towards higher indexes. With 5
    // characters the sine peaks at index 2 when progress is 0.25 and at index 3 when it is 0.5.
    float phase = 2 * std::numbers::pi_v<float> * (static_cast<float>(index) / span - progress);
    effects->SetOffset(index, {0, swell * std::sin(phase)});
  }
}

}  // namespace lorimend
