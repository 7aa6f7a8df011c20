#include "services/ads/NullAdProvider.h"

namespace lorimend::services {

// There is no network to start, load from or show on: each call answers at once and leaves nothing behind.

Task<> NullAdProvider::InitializeAsync(IAdProviderCallbacks&) { co_return; }
void NullAdProvider::Shutdown() {}
void NullAdProvider::LoadInterstitial(std::string_view) {}
bool NullAdProvider::IsInterstitialReady(std::string_view) const { return false; }
void NullAdProvider::ShowInterstitial(std::string_view, std::string_view) {}
void NullAdProvider::LoadRewarded(std::string_view) {}
bool NullAdProvider::IsRewardedReady(std::string_view) const { return false; }
void NullAdProvider::ShowRewarded(std::string_view, std::string_view) {}
void NullAdProvider::CreateBanner(std::string_view, BannerPosition) {}
void NullAdProvider::ShowBanner(std::string_view) {}
void NullAdProvider::HideBanner(std::string_view) {}

}  // namespace lorimend::services
