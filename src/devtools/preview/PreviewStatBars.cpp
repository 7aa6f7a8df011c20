/*
 * Keeps one cell for each variable id, with its fill image and label in two maps under that same
 * id. An update makes the cell on demand, looks both parts up again, then writes the text and the
 * fill width. Creation adds nothing when the story does not know the variable or the row is null,
 * and the update then ends without effect.
 */
#include "devtools/preview/PreviewStatBars.h"

#include "devtools/preview/PreviewCanvas.h"
#include "engine/core/Format.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "story/StoryCreatorData.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

constexpr float U = PreviewCanvas::UNIT;
constexpr float CELL_WIDTH = 250 * U;
constexpr float CELL_HEIGHT = 40 * U;
constexpr float LABEL_SIZE = 16 * U;
constexpr Color CELL_BACK{0.1f, 0.1f, 0.1f, 0.8f};
// The four-digit form is the one the colour reader does not take itself.
constexpr size_t SHORT_WITH_ALPHA = 4;

}  // namespace

PreviewStatBars::PreviewStatBars(Node& row) : _row(&row) {}

Color PreviewStatBars::ParseColorFromHex(std::string_view text) {
  if (text.empty()) return Color::White();
  while (text.starts_with('#')) text.remove_prefix(1);
  std::string digits(text);
  if (digits.size() == SHORT_WITH_ALPHA) {
    std::string doubled;
    // Each digit is written twice, so "f80c" becomes "ff8800cc".
    for (char digit : digits) doubled.append(2, digit);
    digits = doubled;
  }
  // The loop above removed every leading "#", so the parser gets exactly one.
  return Color::Parse("#" + digits).value_or(Color::White());
}

void PreviewStatBars::UpdateVarStatBar(const StoryCreatorData& story, const std::string& varId, float value) {
  if (!_bars.contains(varId)) CreateVarStatBar(story, varId);
  const StoryVariable* variable = story.GetVariable(varId);
  Image* bar = Bar(varId);
  Label* label = BarLabel(varId);
  if (!variable || !bar || !label) return;
  label->SetText(variable->name + ": " + FixedText(value, 0));
  // Only the fill is clamped: 45 fills 0.45 of the cell, 130 fills it whole and -20 leaves it
  // empty, while the label's text is made from the unclamped value.
  bar->GetNode().SetAnchorMax({std::clamp(value / FULL_VALUE, 0.f, 1.f), 1});
}

void PreviewStatBars::CreateVarStatBar(const StoryCreatorData& story, const std::string& varId) {
  const StoryVariable* variable = story.GetVariable(varId);
  if (!variable || !_row) return;
  Node& cell = _row->AddChild(variable->name);
  auto& item = cell.Add<FlexItem>();
  // A basis rather than a fixed width, so cells can shrink: at about 444 units each, a third no
  // longer fits across the 1080-unit canvas.
  item.SetBasis(CELL_WIDTH);
  item.SetHeight(CELL_HEIGHT);
  auto& back = cell.Add<Image>();
  back.SetColor(CELL_BACK);
  back.SetRaycastTarget(false);

  Node& barNode = cell.AddChild("Bar");
  // Both anchors start at the left edge with no extra size, giving a bar of full height and no
  // width; updates move only the right anchor.
  barNode.SetAnchors({0, 0}, {0, 1});
  barNode.SetSizeDelta({0, 0});
  auto& bar = barNode.Add<Image>();
  bar.SetColor(ParseColorFromHex(variable->color));
  bar.SetRaycastTarget(false);

  Node& labelNode = cell.AddChild("Label");
  labelNode.Stretch();
  auto& label = labelNode.Add<Label>();
  label.SetFontSize(LABEL_SIZE);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);

  // Keyed by id, not name, so variables that share a name still get separate cells.
  _bars[varId] = &bar;
  _labels[varId] = &label;
}

Image* PreviewStatBars::Bar(const std::string& varId) const {
  auto found = _bars.find(varId);
  return found == _bars.end() ? nullptr : found->second.Get();
}

Label* PreviewStatBars::BarLabel(const std::string& varId) const {
  auto found = _labels.find(varId);
  return found == _labels.end() ? nullptr : found->second.Get();
}

}  // namespace lorimend
