/*
 * Registers the start-up callbacks of the game and of the developer tools with StartupHooks, each
 * with a stage, a name and a function. The hooks' work is not done here but when their stage
 * comes, so these functions have to be called before the first stage runs. The calls are grouped
 * by stage, and within a stage their order is part of the list: a hook that builds on another's
 * work belongs after it.
 */
#include "app/StartupHookList.h"

#include "devtools/panel/DevToolsHooks.h"
#include "engine/scene/Startup.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/boot/FreshInstallWipe.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/LibraryRouter.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/R2ChapterLoader.h"
#include "game/content/loader/SdkProvidersInit.h"
#include "game/display/RuntimeDisplayQualityController.h"
#include "game/panels/FtuePanel.h"
#include "game/store/ads/BannerAdBoot.h"
#include "services/consent/ConsentPlatformBridge.h"

namespace lorimend {

void AddDeveloperStartupHooks() {
  StartupHooks::Add(StartupStage::Registration, "DevToolsPanel", &DevToolsHooks::Install);
}

void AddStartupHooks() {
  AddDeveloperStartupHooks();
  // Every process starts without extracted chapters, staged packages or state left from an earlier run.
  StartupHooks::Add(StartupStage::Registration, "FreshInstallWipe", &FreshInstallWipe::WipeOnce);
  StartupHooks::Add(StartupStage::Registration, "R2ChapterLoader", &R2ChapterLoader::ResetSessionStaticsOnPlayMode);
  StartupHooks::Add(StartupStage::Registration, "ChapterBundleManager", &ChapterBundleManager::ResetForStart);
  // Boot needs an argument, so a lambda wraps it. What OnChapterLoadedWithStory returns is fetched
  // when the hook runs, not when it is added, and this entry comes after the R2ChapterLoader hook
  // of the same stage.
  StartupHooks::Add(StartupStage::Registration, "ChapterPredownloader",
                    [] { ChapterPredownloader::Boot(R2ChapterLoader::OnChapterLoadedWithStory()); });
  StartupHooks::Add(StartupStage::Registration, "ActorPortraitCatalog",
                    &ActorPortraitCatalog::ResetStaticsOnPlayModeEnter);
  StartupHooks::Add(StartupStage::Registration, "R2ManifestRouter", &R2ManifestRouter::ResetAll);
  StartupHooks::Add(StartupStage::Registration, "LibraryRouter", &LibraryRouter::Reset);
  StartupHooks::Add(StartupStage::Registration, "FtuePanel", &FtuePanel::ResetCounters);
  StartupHooks::Add(StartupStage::Registration, "RuntimeDisplayQualityController",
                    &RuntimeDisplayQualityController::ResetStatics);

  StartupHooks::Add(StartupStage::AfterCodeLoad, "ConsentPlatformBridge", &services::ConsentPlatformBridge::Register);
  StartupHooks::Add(StartupStage::BeforeFirstScene, "SdkProvidersInit", &SdkProvidersInit::Register);
  // This name is in the list twice: ResetStatics belongs to the Registration stage and Install to
  // this later one, so the reset cannot undo what Install sets up.
  StartupHooks::Add(StartupStage::BeforeFirstScene, "RuntimeDisplayQualityController",
                    &RuntimeDisplayQualityController::Install);

  // The hooks from here on run after the first scene has loaded; one that must act before any
  // scene exists belongs in an earlier stage.
  StartupHooks::Add(StartupStage::AfterFirstScene, "LibraryBootPrep", &LibraryBootPrep::AutoStart);
  StartupHooks::Add(StartupStage::AfterFirstScene, "CommonRemoteConfigRouter",
                    &CommonRemoteConfigRouter::AutoBootstrap);
  StartupHooks::Add(StartupStage::AfterFirstScene, "FirstLaunchTelemetry", &FirstLaunchTelemetry::Bootstrap);
  StartupHooks::Add(StartupStage::AfterFirstScene, "BannerAdBoot", &BannerAdBoot::Hook);
}

}  // namespace lorimend
