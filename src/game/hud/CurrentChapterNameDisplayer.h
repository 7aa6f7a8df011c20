#pragma once
// The top bar's label with the current chapter's number and title, localized and themed. News that may change the
// chapter (game start, next chapter, replay, a chapter ready, a language change) asks for a refresh; a burst of them
// makes one update half a second later. Registered for the developer panel, which refreshes it after forcing a
// chapter.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace lorimend {

class Label;
class LocalizationManager;
struct StoryCreatorData;

class CurrentChapterNameDisplayer : public Component {
 public:
  static constexpr double INITIAL_REFRESH_SECONDS = 2;
  static constexpr double UPDATE_DELAY_SECONDS = 0.5;

  Ref<Label> CurrentChapterNameDisplayerTxt;

  // Cancels a pending update and schedules one half a second later.
  void RefreshName();
  // "number: title", or the title alone for a chapter without a number.
  static std::string ComposeName(const std::string& number, const std::string& title);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateName();
  std::string Translated(const StoryCreatorData& chapter, std::string_view field, const std::string& fallback) const;
  Task<> UpdateLater();
  Task<> InitialRefresh();

  Ref<LocalizationManager> _loc;
  bool _locSubscribed = false;
  ScopedConnection _locConnection;
  std::vector<ScopedConnection> _news;
  TaskHandle _pendingUpdate;
  TaskHandle _initialDelayTween;
};

}  // namespace lorimend
