/*
 * Fills a dropdown with the supported languages and switches the game's language on a choice.
 * _languages holds the entries in the same order as the options, so the index a signal delivers
 * leads straight to a code. Enabling builds the options before it connects the signals; opening
 * the list plays feedback and starts a task that scrolls it to the top.
 */
#include "game/locale/LanguageDropdown.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/audio/AudioManager.h"
#include "game/locale/LocalizationManager.h"

#include <string>
#include <tuple>

namespace lorimend {
namespace {

constexpr float FEEDBACK_VOLUME = 1;

}  // namespace

void LanguageDropdown::OnCreate() { _dropdown = GetNode().Get<Dropdown>(); }

void LanguageDropdown::OnEnable() {
  _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (!_loc.Get()) {
    Log::Warning("[LanguageDropdown] LocalizationManager not found.");
    return;
  }
  BuildOptions();
  if (Dropdown* dropdown = _dropdown.Get()) {
    _listening = dropdown->SelectionChanged.Connect([this](int index) { OnValueChanged(index); });
    // Choosing the current language again still answers the tap.
    _repicking = dropdown->Repicked.Connect([this](int index) { OnValueChanged(index); });
    _opening = dropdown->Opened.Connect([this] { OnOpened(); });
  }
}

void LanguageDropdown::OnDisable() {
  _listening.Disconnect();
  _repicking.Disconnect();
  _opening.Disconnect();
}

void LanguageDropdown::BuildOptions() {
  LocalizationManager* loc = _loc.Get();
  Dropdown* dropdown = _dropdown.Get();
  if (!loc || !dropdown) return;
  std::vector<LanguageEntry> languages = loc->GetSupportedLanguages();
  // An empty list leaves the previous options and _languages in place together, so their indexes
  // still agree.
  if (languages.empty()) return;
  _languages = std::move(languages);
  std::vector<std::string> options;
  // The first option is selected if the current language isn't in the list. If its code is listed
  // twice, the later position wins.
  int selected = 0;
  for (size_t index = 0; index < _languages.size(); ++index) {
    const LanguageEntry& entry = _languages[index];
    options.push_back(entry.displayName.empty() ? LanguageName(entry.code) : entry.displayName);
    if (entry.code == loc->CurrentCode()) selected = static_cast<int>(index);
  }
  dropdown->SetOptions(std::move(options));
  dropdown->SetSelected(selected, false);
  ApplyToCaption();
}

void LanguageDropdown::OnValueChanged(int index) {
  LocalizationManager* loc = _loc.Get();
  // The index comes from the widget, so it is checked against _languages before use; a negative
  // one is refused before the cast to size_t would turn it into a huge number.
  if (!loc || index < 0 || static_cast<size_t>(index) >= _languages.size()) return;
  PlayFeedback();
  loc->SetLanguage(_languages[index].code);
  ApplyToCaption();
}

void LanguageDropdown::OnOpened() {
  PlayFeedback();
  std::ignore = Run(ResetListToTop());
}

void LanguageDropdown::PlayFeedback() {
  if (auto* audio = DependencyResolver::Resolve<AudioManager>())
    audio->PlayButtonClick(FEEDBACK_VOLUME, HapticCue::Selection);
}

// The list is laid out in the frame after it opens; only then does its top lie where the viewport can show it.
Task<> LanguageDropdown::ResetListToTop() {
  co_await NextFrame();
  // Everything is looked up after the wait, since the list may have closed during that frame; an
  // inactive viewport ends the task.
  Dropdown* dropdown = _dropdown.Get();
  Node* viewport = dropdown ? dropdown->ListViewport() : nullptr;
  auto* scroll = viewport && viewport->ActiveInHierarchy() ? viewport->Get<ScrollView>() : nullptr;
  Node* content = scroll ? scroll->Content() : nullptr;
  if (!content) co_return;
  // The rebuild comes before the scroll position is set, so that the position is applied to the
  // content's final size.
  Layout::ForceRebuild(*content);
  scroll->SetVerticalNormalized(1);
  scroll->StopMovement();
}

void LanguageDropdown::ApplyToCaption() {
  LocalizationManager* loc = _loc.Get();
  if (!loc) return;
  loc->ApplyTextSettings(caption.Get(), true);
}

}  // namespace lorimend
