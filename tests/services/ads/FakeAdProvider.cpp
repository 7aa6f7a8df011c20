/*
 * Writes the calls that act on the network into the test's trace, and does more only where a flag
 * asks for it. Initialisation keeps the receiver, then may wait at a gate or fail. Shows and
 * banner calls report nothing back, as the test plays that part itself. InitializeAsync has to
 * come before a load that fails at once, because the receiver is null until then.
 */
#include "services/ads/FakeAdProvider.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace lorimend::services::testing {

Task<> FakeAdProvider::InitializeAsync(IAdProviderCallbacks& receiver) {
  Record("Initialize");
  // Set before the gate can hold things up, so a test can see the receiver while initialisation is
  // still open.
  callbacks = &receiver;
  return Initialize();
}

Task<> FakeAdProvider::Initialize() {
  if (initGate) co_await *initGate;
  // Thrown inside a coroutine, so the error lands in the task and not at the caller.
  if (initError) throw std::runtime_error(*initError);
}

void FakeAdProvider::Shutdown() { Record("Shutdown"); }

void FakeAdProvider::LoadInterstitial(std::string_view adUnit) {
  Record(fmt::format("LoadInterstitial {}", adUnit));
  if (failLoadsAtOnce) callbacks->OnInterstitialLoadFailed(adUnit, "offline", "no network");
}

void FakeAdProvider::ShowInterstitial(std::string_view adUnit, std::string_view placement) {
  Record(fmt::format("ShowInterstitial {} {}", adUnit, placement));
}

void FakeAdProvider::LoadRewarded(std::string_view adUnit) {
  Record(fmt::format("LoadRewarded {}", adUnit));
  if (failLoadsAtOnce) callbacks->OnRewardedLoadFailed(adUnit, "offline", "no network");
}

void FakeAdProvider::ShowRewarded(std::string_view adUnit, std::string_view placement) {
  Record(fmt::format("ShowRewarded {} {}", adUnit, placement));
}

void FakeAdProvider::CreateBanner(std::string_view adUnit, BannerPosition position) {
  Record(fmt::format("CreateBanner {} {}", adUnit, NameOf(position)));
}

void FakeAdProvider::ShowBanner(std::string_view adUnit) { Record(fmt::format("ShowBanner {}", adUnit)); }
void FakeAdProvider::HideBanner(std::string_view adUnit) { Record(fmt::format("HideBanner {}", adUnit)); }

void FakeAdProvider::Record(std::string call) { _trace.push_back(std::move(call)); }

}  // namespace lorimend::services::testing
