#pragma once
// The preview player's screen, built in code: the video over the whole screen at the video's own aspect, the row of
// stat bars along the top, the dialogue strip at the bottom with the speaker, the typed text and the Next button
// that fills before it can be pressed, the column of choice buttons, and the black overlay of a segment's fade-in.
//
// The stage is authored for a 1920x1080 landscape screen; this program is portrait, on the 1080x1920 canvas. Every
// placement keeps the authored fractions of the screen, and every fixed size (type, cells, buttons, margins) grows
// by the ratio of the two screens' heights, so the authored 1080 units of height become our 1920: matching the
// height keeps the text as large against the screen as authored, where matching the width would shrink it to a
// size no one reads on a phone. Rows that would then run past the narrow screen shrink to fit it.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string_view>

namespace lorimend {

class Button;
class CanvasGroup;
class Label;
class Node;
class VideoImage;
class VideoPlayer;
struct StoryClip;

class PreviewCanvas {
 public:
  static constexpr int SORT_ORDER = 100;
  static constexpr float AUTHORED_HEIGHT = 1080;
  static constexpr float CANVAS_HEIGHT = 1920;
  // Canvas units for one authored unit.
  static constexpr float UNIT = CANVAS_HEIGHT / AUTHORED_HEIGHT;

  // Builds "StoryCanvas" under the node; Next starts hidden. The choice buttons' clicks last as long as the listener.
  PreviewCanvas(Node& owner, Object& listener);

  void ShowNextButton(float progress, bool enabled);
  void HideNextButton();
  // The fill follows the progress; the label reads "Next" once it can be pressed and "..." until then.
  void UpdateNextButton(float progress, bool enabled);

  // Empties the text and shows the choice's title as the speaker, then one button for each option, named "Choice_"
  // and its index.
  void ShowChoices(const StoryClip& clip);
  void ClearChoices();

  void SetSpeaker(std::string_view name);
  void SetDialogue(std::string_view text);
  void SetFadeAlpha(float alpha);
  // Shows the player's picture, or nothing.
  void ShowVideo(VideoPlayer* player);

  Node& StatRow() const { return *_varStatsGrid; }
  Label& DialogueText() const { return *_dialogueText; }
  Label& SpeakerLabel() const { return *_speakerLabel; }
  Node& ChoicePanel() const { return *_choicePanel; }
  Node& NextButtonObject() const { return *_nextButtonObj; }
  Button& NextButton() const { return *_nextButton; }
  Node& NextFill() const { return *_nextFillImage; }
  Label& NextButtonText() const { return *_nextButtonText; }
  CanvasGroup& FadeGroup() const { return *_fadeCanvasGroup; }
  VideoImage& VideoDisplay() const { return *_videoDisplay; }

  // A choice button was clicked, with its option's index.
  Signal<int> ChoiceClicked;

 private:
  void BuildDialogue(Node& canvas);

  Object& _listener;
  Ref<VideoImage> _videoDisplay;
  Ref<Node> _varStatsGrid;
  Ref<Label> _speakerLabel;
  Ref<Label> _dialogueText;
  Ref<Node> _choicePanel;
  Ref<Node> _nextButtonObj;
  Ref<Button> _nextButton;
  Ref<Node> _nextFillImage;
  Ref<Label> _nextButtonText;
  Ref<CanvasGroup> _fadeCanvasGroup;
};

}  // namespace lorimend
