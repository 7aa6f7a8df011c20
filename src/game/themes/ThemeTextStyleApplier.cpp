#include "game/themes/ThemeTextStyleApplier.h"

#include "engine/core/Object.h"
#include "engine/text/Label.h"
#include "game/themes/ThemeService.h"

#include <algorithm>
#include <map>

namespace lorimend {
namespace {

constexpr size_t MIN_PRUNE_SIZE = 64;

struct Baseline {
  Ref<Label> label;
  Color color;
};

// By label; an entry whose label has gone is no baseline of a new label at the same address.
std::map<const Label*, Baseline>& Baselines() {
  static std::map<const Label*, Baseline> baselines;
  return baselines;
}

const Color* FindBaseline(const Label& label) {
  auto found = Baselines().find(&label);
  if (found == Baselines().end() || found->second.label.Get() != &label) return nullptr;
  return &found->second.color;
}

// Labels come and go with every chat message; the baselines of those gone are dropped whenever the store has
// doubled since it last was.
void ForgetGoneLabels() {
  static size_t pruneAt = MIN_PRUNE_SIZE;
  if (Baselines().size() < pruneAt) return;
  std::erase_if(Baselines(), [](const auto& item) { return !item.second.label; });
  pruneAt = std::max(MIN_PRUNE_SIZE, Baselines().size() * 2);
}

const Color& RecordBaseline(Label& label) {
  if (const Color* known = FindBaseline(label)) return *known;
  ForgetGoneLabels();
  return Baselines().insert_or_assign(&label, Baseline{label, label.GetColor()}).first->second.color;
}

}  // namespace

void ThemeTextStyleApplier::Apply(Label* label, ThemeTextSlotKey slotKey, std::string_view /*languageCode*/) {
  if (!label) return;
  Color baseline = RecordBaseline(*label);
  std::optional<ThemeManifestTextStyle> style = ThemeService::FindTextStyle(slotKey);
  label->SetColor(style && style->hasColorOverride ? style->ParsedColor(baseline) : baseline);
}

void ThemeTextStyleApplier::Restore(Label* label) {
  if (!label) return;
  if (const Color* baseline = FindBaseline(*label)) label->SetColor(*baseline);
}

}  // namespace lorimend
