#include "devtools/preview/PreviewCanvas.h"

#include "engine/media/VideoImage.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "story/StoryClip.h"

#include <string>

namespace lorimend {
namespace {

constexpr float U = PreviewCanvas::UNIT;

constexpr Color DIALOGUE_BACK{0, 0, 0, 0.7f};
constexpr Color SPEAKER_COLOR{0.9f, 0.8f, 0.3f, 1};
constexpr Color NEXT_NORMAL{0.15f, 0.15f, 0.15f, 0.9f};
constexpr Color NEXT_HIGHLIGHTED{0.25f, 0.25f, 0.25f, 0.9f};
constexpr Color NEXT_PRESSED{0.35f, 0.35f, 0.35f, 0.9f};
constexpr Color NEXT_FILL{0.3f, 0.7f, 1, 0.5f};
constexpr Color CHOICE_NORMAL{0.15f, 0.25f, 0.4f, 0.9f};
constexpr Color CHOICE_HIGHLIGHTED{0.2f, 0.35f, 0.55f, 0.9f};
constexpr Color CHOICE_PRESSED{0.3f, 0.45f, 0.65f, 0.9f};

constexpr float SPEAKER_SIZE = 28 * U;
constexpr float DIALOGUE_SIZE = 26 * U;
constexpr float BUTTON_TEXT_SIZE = 24 * U;
constexpr float DIALOGUE_SHARE = 0.28f;
constexpr float CHOICE_SPACING = 12 * U;
constexpr Vec2 CHOICE_SIZE{500 * U, 55 * U};
constexpr float CHOICE_TEXT_INSET = 10 * U;
// The authored column takes the middle 60 % of a wide screen; a portrait screen needs nearly all of its width for
// buttons of the authored size.
constexpr float CHOICE_SIDE = 0.05f;
// The authored button spans most of the strip's height, a tall bar on a portrait screen; here it keeps to the strip's
// lower part at about its own width.
constexpr float NEXT_LEFT = 0.82f;
constexpr float NEXT_RIGHT = 0.97f;
constexpr float NEXT_BOTTOM = 0.1f;
constexpr float NEXT_TOP = 0.4f;
constexpr float CHOICE_BOTTOM = 0.3f;
constexpr float CHOICE_TOP = 0.7f;
constexpr const char* NEXT_READY = "Next";
constexpr const char* NEXT_WAITING = "...";

// Anchors and the offsets of the rectangle's corners from them.
void Span(Node& node, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0}) {
  node.SetAnchors(anchorMin, anchorMax);
  Vec2 size = offsetMax - offsetMin;
  node.SetSizeDelta(size);
  node.SetAnchoredPosition(offsetMin + size * node.Pivot());
}

Image& Fill(Node& node, const Color& color, bool takesInput = false) {
  auto& image = node.Add<Image>();
  image.SetColor(color);
  image.SetRaycastTarget(takesInput);
  return image;
}

Label& Text(Node& node, float size, const Color& color, HorizontalAlign horizontal, VerticalAlign vertical) {
  auto& label = node.Add<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetOverflow(TextOverflow::Overflow);
  label.SetAlignment(horizontal, vertical);
  label.SetRaycastTarget(false);
  return label;
}

// The states' colours stand as given over a white image; a disabled button dims its normal colour by the toolkit's
// own disabled tint.
Button& TintedButton(Node& node, Image& target, const Color& normal, const Color& highlighted, const Color& pressed) {
  auto& button = node.Add<Button>();
  target.SetColor(Color::White());
  button.SetTintTarget(target);
  TintColors colors;
  colors.disabled = normal * colors.disabled;
  colors.normal = normal;
  colors.hovered = highlighted;
  colors.pressed = pressed;
  button.SetTintColors(colors);
  return button;
}

}  // namespace

PreviewCanvas::PreviewCanvas(Node& owner, Object& listener) : _listener(listener) {
  Node& canvas = owner.AddChild("StoryCanvas");
  canvas.Add<Canvas>().SetSortOrder(SORT_ORDER);

  Node& video = canvas.AddChild("VideoDisplay");
  video.Stretch();
  _videoDisplay = &video.Add<VideoImage>();
  _videoDisplay->SetAspect(VideoAspect::FitInside);
  _videoDisplay->SetRaycastTarget(false);

  // Over the picture, so that a segment's fade-in fades the video itself in; under everything else.
  Node& fade = canvas.AddChild("FadeOverlay");
  fade.Stretch();
  Fill(fade, Color::Black());
  _fadeCanvasGroup = &fade.Add<CanvasGroup>();
  _fadeCanvasGroup->SetAlpha(0);
  _fadeCanvasGroup->SetBlocksRaycasts(false);

  Node& stats = canvas.AddChild("VariableStats");
  stats.SetPivot({0, 1});
  Span(stats, {0, 1}, {1, 1}, {10 * U, -150 * U}, {-10 * U, -10 * U});
  auto& row = stats.Add<FlexLayout>();
  row.SetDirection(FlexDirection::Row);
  row.SetGap(10 * U);
  row.SetAlignItems(FlexAlign::Start);
  _varStatsGrid = &stats;

  BuildDialogue(canvas);

  Node& choices = canvas.AddChild("ChoicePanel");
  Span(choices, {CHOICE_SIDE, CHOICE_BOTTOM}, {1 - CHOICE_SIDE, CHOICE_TOP});
  auto& column = choices.Add<FlexLayout>();
  column.SetDirection(FlexDirection::Column);
  column.SetGap(CHOICE_SPACING);
  column.SetJustify(FlexJustify::Centre);
  column.SetAlignItems(FlexAlign::Centre);
  _choicePanel = &choices;
}

void PreviewCanvas::BuildDialogue(Node& canvas) {
  Node& back = canvas.AddChild("DialogueBG");
  Span(back, {0, 0}, {1, DIALOGUE_SHARE});
  Fill(back, DIALOGUE_BACK, true);

  Node& speaker = back.AddChild("SpeakerLabel");
  Span(speaker, {0, 0.7f}, {0.8f, 1}, {30 * U, 0}, {-10 * U, -5 * U});
  _speakerLabel = &Text(speaker, SPEAKER_SIZE, SPEAKER_COLOR, HorizontalAlign::Left, VerticalAlign::Top);

  Node& dialogue = back.AddChild("DialogueText");
  Span(dialogue, {0, 0}, {0.8f, 0.7f}, {30 * U, 10 * U}, {-10 * U, 0});
  _dialogueText = &Text(dialogue, DIALOGUE_SIZE, Color::White(), HorizontalAlign::Left, VerticalAlign::Top);

  Node& next = back.AddChild("NextButton");
  Span(next, {NEXT_LEFT, NEXT_BOTTOM}, {NEXT_RIGHT, NEXT_TOP});
  Image& face = Fill(next, NEXT_NORMAL, true);
  _nextButton = &TintedButton(next, face, NEXT_NORMAL, NEXT_HIGHLIGHTED, NEXT_PRESSED);
  _nextButtonObj = &next;

  Node& fill = next.AddChild("Fill");
  Span(fill, {0, 0}, {0, 1});
  Fill(fill, NEXT_FILL);
  _nextFillImage = &fill;

  Node& label = next.AddChild("Text");
  label.Stretch();
  _nextButtonText = &Text(label, BUTTON_TEXT_SIZE, Color::White(), HorizontalAlign::Center, VerticalAlign::Middle);
  _nextButtonText->SetText(NEXT_READY);
  next.SetActive(false);
}

void PreviewCanvas::ShowNextButton(float progress, bool enabled) {
  _nextButtonObj->SetActive(true);
  UpdateNextButton(progress, enabled);
}

void PreviewCanvas::HideNextButton() { _nextButtonObj->SetActive(false); }

void PreviewCanvas::UpdateNextButton(float progress, bool enabled) {
  _nextFillImage->SetAnchorMax({progress, 1});
  _nextButtonText->SetText(enabled ? NEXT_READY : NEXT_WAITING);
  _nextButton->SetInteractable(enabled);
}

void PreviewCanvas::ShowChoices(const StoryClip& clip) {
  ClearChoices();
  SetDialogue("");
  // "Choose:" belongs to a choice with no title at all, but the chapter model reads a missing title as an empty one,
  // and an empty title stays empty: the beat's title is shown as it stands.
  SetSpeaker(clip.title);
  for (size_t index = 0; index < clip.options.size(); ++index) {
    Node& node = _choicePanel->AddChild("Choice_" + std::to_string(index));
    auto& item = node.Add<FlexItem>();
    item.SetWidth(CHOICE_SIZE.x);
    item.SetHeight(CHOICE_SIZE.y);
    Image& face = Fill(node, CHOICE_NORMAL, true);
    Button& button = TintedButton(node, face, CHOICE_NORMAL, CHOICE_HIGHLIGHTED, CHOICE_PRESSED);
    button.Clicked.Connect(_listener, [this, pick = static_cast<int>(index)] { ChoiceClicked.Emit(pick); });

    Node& caption = node.AddChild("Text");
    caption.Stretch({.left = CHOICE_TEXT_INSET, .right = CHOICE_TEXT_INSET});
    Text(caption, BUTTON_TEXT_SIZE, Color::White(), HorizontalAlign::Center, VerticalAlign::Middle)
        .SetText(clip.options[index].label);
  }
}

void PreviewCanvas::ClearChoices() {
  // Gone from the screen at once; deleted at the end of the frame.
  for (size_t index = 0; index < _choicePanel->ChildCount(); ++index) {
    Node& child = _choicePanel->Child(index);
    child.SetActive(false);
    child.Destroy();
  }
}

void PreviewCanvas::SetSpeaker(std::string_view name) {
  _speakerLabel->SetText(name.empty() ? std::string() : "<b>" + std::string(name) + "</b>");
}

void PreviewCanvas::SetDialogue(std::string_view text) { _dialogueText->SetText(text); }

void PreviewCanvas::SetFadeAlpha(float alpha) { _fadeCanvasGroup->SetAlpha(alpha); }

void PreviewCanvas::ShowVideo(VideoPlayer* player) { _videoDisplay->SetPlayer(player); }

}  // namespace lorimend
