/*
 * Chooses who answers the panels: a registered EpisodePlayerView wins, and otherwise one shared
 * adapter, bound to the episode player on that lookup, passes each call on.
 */
#include "game/panels/EpisodePlayerView.h"

#include "engine/core/DependencyResolver.h"
#include "game/playback/ZB_EpisodePlayer.h"

namespace lorimend {

namespace {

// Forwards to the episode player registered at the moment of each call.
class RegisteredPlayerView final : public EpisodePlayerView {
 public:
  // The forwarding methods use _player without a check, so Find hands the view out only after this
  // returned true.
  bool Bind() {
    _player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    return static_cast<bool>(_player);
  }
  float CurrentEpisode() const override { return _player->CurrentChapter(); }
  std::shared_ptr<StoryCreatorData> CurrentChapter() const override { return _player->Chapter(); }
  float PendingNextChapterId() const override { return _player->PendingNextChapterId(); }
  std::string PendingNextChapterScene() const override { return _player->PendingNextChapterScene(); }
  void PlayEpisode(float number, const std::string& startSceneId) override {
    if (startSceneId.empty()) {
      _player->PlayEpisode(number);
    } else {
      _player->PlayEpisode(number, startSceneId);
    }
  }
  void OpenSettingPanel() override { _player->OpenSettingPanel(); }

 private:
  Ref<ZB_EpisodePlayer> _player;
};

}  // namespace

EpisodePlayerView* EpisodePlayerView::Find() {
  if (auto* registered = DependencyResolver::Resolve<EpisodePlayerView>()) return registered;
  // One object serves all callers; a later Find rebinds the view an earlier caller still holds.
  static RegisteredPlayerView view;
  return view.Bind() ? &view : nullptr;
}

}  // namespace lorimend
