/*
 * Shows and hides two end panels through a panel manager and reads the two static endPanelShown
 * callbacks around those changes. For each case a fresh scene is opened and the manager built in
 * it, and the test stops unless both callbacks are set by then. Frames are stepped by hand after a
 * change before the answer is read, and the scene is closed before the next case opens its own.
 */
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/UIManager.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Pictures.h"

#include <gtest/gtest.h>

#include <functional>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;

// The loading overlay and the first-launch report learn from the panel manager whether an end panel is up, where a
// resumed game plays no video.
TEST(PanelManagerTest, TellsTheLoadingOverlayAndTheLaunchReportWhileAnEndPanelIsUp) {
  struct Case {
    const char* name;
    std::function<void(UIManager&)> show;
    std::function<void(UIManager&)> hide;
  };
  for (const auto& [name, show, hide] : {
           Case{"chapter end", [](UIManager& m) { m.ShowPanel<EpisodeEndPanel>(); },
                [](UIManager& m) { m.HidePanel<EpisodeEndPanel>(); }},
           Case{"end of story", [](UIManager& m) { m.ShowPanel<ComingSoonPanel>(); },
                [](UIManager& m) { m.HidePanel<ComingSoonPanel>(); }},
       }) {
    SCOPED_TRACE(name);
    testing::Pictures pictures;
    Node& canvas = pictures.Open(LanguageCode::EN_US);
    UIManager& manager = BuildPanelManager(*canvas.Parent());
    // Checked before the first call, because the expectations below call both through these static
    // members.
    ASSERT_TRUE(BootLoadingProgress::endPanelShown && FirstLaunchTelemetry::endPanelShown);
    EXPECT_FALSE(BootLoadingProgress::endPanelShown());

    show(manager);
    pictures.frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_TRUE(BootLoadingProgress::endPanelShown());
    EXPECT_TRUE(FirstLaunchTelemetry::endPanelShown());

    hide(manager);
    // The hide gets the same second of stepped frames as the show, so a closing motion has time to
    // end before the panel counts as gone.
    pictures.frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_FALSE(FirstLaunchTelemetry::endPanelShown());
    testing::Pictures::Close();
  }
}

}  // namespace
}  // namespace lorimend
