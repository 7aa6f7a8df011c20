/*
 * Drives InternetChecker with a loopback content server, a settable platform flag and stepped
 * frames, and checks its online state, its two events and the NoInternet panel. A probe asks its
 * URLs in order and stops at the first that answers with success; with the platform flag off it
 * decides offline without asking. Tests start a probe, let Settle step until it has decided, then
 * read the server's request counts and the fixture's event counters. An event marks a change of
 * state, not each probe.
 */
#include "engine/platform/Reachability.h"
#include "engine/ui/widgets/Button.h"
#include "game/boot/InternetChecker.h"
#include "game/panels/NoInternet.h"
#include "game/panels/PanelScene.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace lorimend {
namespace {

constexpr const char* COMMON = "/common.json";

// A loopback port that takes connections and never answers, so that every request to it runs into its time-out.
class SilentHost {
 public:
  // The socket listens but nothing accepts: the system completes the connection from the backlog,
  // so a client connects and then waits for a reply that never comes.
  SilentHost() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    auto* generic = reinterpret_cast<sockaddr*>(&address);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    // The port in the address is still zero, so the system picks a free one. getsockname reads it
    // back, and ntohs turns it from network byte order for the URL.
    EXPECT_EQ(::bind(_socket, generic, length), 0);
    EXPECT_EQ(::listen(_socket, BACKLOG), 0);
    EXPECT_EQ(::getsockname(_socket, generic, &length), 0);
    _port = ntohs(address.sin_port);
  }
  ~SilentHost() { ::close(_socket); }
  // The object owns the descriptor; a copy would close the same number a second time.
  SilentHost(const SilentHost&) = delete;
  SilentHost& operator=(const SilentHost&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + COMMON; }

 private:
  static constexpr int BACKLOG = 8;
  int _socket;
  int _port = 0;
};

class InternetCheckerTest : public testing::PanelScene {
 protected:
  void SetUp() override {
    PanelScene::SetUp();
    server.Serve(COMMON, "{}");
    AddManager({PanelTemplate::Of<NoInternet>([](Node& container) -> Node& {
      Node& root = testing::BuildPanel<NoInternet>(container);
      Node& retry = root.AddChild("retryButton");
      retry.Add<Image>();
      root.Get<NoInternet>()->retryButton = &retry.Add<Button>();
      return root;
    })});
  }

  // The checker as a scene places it, probing these paths of the loopback server, or these whole URLs.
  InternetChecker& AddChecker(std::vector<std::string> paths, int32_t timeoutSeconds = 4, bool probeNow = true) {
    // The node stays inactive until the time-out and URLs are set, so that the checker never wakes
    // half configured.
    Node& node = canvasNode->AddChild("InternetChecker", false);
    auto& checker = node.Add<InternetChecker>();
    checker.requestTimeoutSeconds = timeoutSeconds;
    for (const std::string& path : paths) checker.testUrls.push_back(path.starts_with("/") ? server.Url(path) : path);
    node.SetActive(true);
    checker.GetNode().SetActive(true);
    // Skips the pause before the first probe. Tests that count the probes of the timed loop pass
    // false.
    if (probeNow) checker.ForceCheckNow();
    return checker;
  }
  // Steps until the running probe has decided.
  void Settle(InternetChecker& checker) {
    // Returns at once when no probe is running, so a probe must have been started before the call.
    // The limit of 600 frames makes a probe that never decides fail the test instead of hanging
    // it.
    for (int frame = 0; frame < 600 && checker.IsChecking(); ++frame) frames.Step();
  }
  static bool PanelUp() { return UIManager::Instance().IsPanelActive<NoInternet>(); }

  testing::ContentServer server;
  int lost = 0, regained = 0;
  // The events are static and outlive the fixture, so the scoped connections take these handlers,
  // which hold this, off again when the fixture is destroyed.
  ScopedConnection lostConnection = InternetChecker::OnInternetLost().Connect([this] { ++lost; });
  ScopedConnection regainedConnection = InternetChecker::OnInternetRegained().Connect([this] { ++regained; });
};

// Uses no fixture, because it checks the answers given while no checker exists: online is assumed
// until a probe says otherwise.
TEST(InternetCheckerStatic, IsOnlineBeforeAnyCheckerAndProbesTheCommonTexts) {
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_EQ(InternetChecker::Instance(), nullptr);
  EXPECT_EQ(InternetChecker::ProbeUrl("https://cdn.example/dev/"), "https://cdn.example/dev/common.json");
}

TEST_F(InternetCheckerTest, WithoutANetworkItDecidesOfflineWithoutAskingAndShowsThePanelOnce) {
  Reachability::Set(false);
  InternetChecker& checker = AddChecker({COMMON});
  EXPECT_FALSE(InternetChecker::IsOnline());  // taken from the platform at creation, without an event
  Settle(checker);
  // Long enough for several offline probes, which come a second apart. None of them may reach the
  // server or announce a loss, since the state was offline from the start.
  frames.StepSeconds(3);
  EXPECT_EQ(server.Count(COMMON), 0);
  EXPECT_EQ(lost, 0);

  // From online, the change is announced once and the panel shown once however many probes follow.
  Reachability::Set(true);
  // Settle steps only while a probe runs, so this relies on the change of the flag starting one at
  // once.
  Settle(checker);
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_EQ(regained, 1);
  testing::LogCapture log;
  Reachability::Set(false);
  Settle(checker);
  frames.StepSeconds(3);
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(PanelUp());
  EXPECT_EQ(UIManager::Instance().History().size(), 1u);
  EXPECT_TRUE(log.Contains("[InternetChecker] No internet connection"));
}

TEST_F(InternetCheckerTest, TheFirstAnsweringHostDecidesOnline) {
  server.Serve("/down.json", "", 503);
  // Starting without a network keeps the forced first probe from asking any host. The counts below
  // therefore belong to the single probe that the returning network starts: a 503 moves on to the
  // next URL, and the success there leaves the third unasked.
  Reachability::Set(false);
  InternetChecker& checker = AddChecker({"/down.json", COMMON, "/third.json"});
  Settle(checker);
  Reachability::Set(true);
  Settle(checker);
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_EQ(server.Count("/down.json"), 1);
  EXPECT_EQ(server.Count(COMMON), 1);
  EXPECT_EQ(server.Count("/third.json"), 0);
}

TEST_F(InternetCheckerTest, ComingBackClosesThePanelAndRetryProbesAtOnce) {
  server.Serve(COMMON, "", 404);
  InternetChecker& checker = AddChecker({COMMON});
  Settle(checker);
  EXPECT_FALSE(InternetChecker::IsOnline());
  EXPECT_EQ(lost, 1);
  ASSERT_TRUE(PanelUp());

  testing::LogCapture log;
  server.Serve(COMMON, "{}");
  // Counted just before the click, so that the check below sees only the request made by the retry
  // button.
  const int asked = server.Count(COMMON);
  UIManager::Instance().GetActivePanel<NoInternet>()->retryButton->Clicked.Emit();
  // No frame has been stepped since the click, so the probe started inside the handler.
  EXPECT_TRUE(checker.IsChecking());
  Settle(checker);
  EXPECT_EQ(server.Count(COMMON), asked + 1);
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_EQ(regained, 1);
  EXPECT_FALSE(PanelUp());
  EXPECT_TRUE(log.Contains("[InternetChecker] Connection restored"));
}

TEST_F(InternetCheckerTest, OneProbeAtATimeAndTimeOutsCountAsFailures) {
  SilentHost silent;
  InternetChecker& checker = AddChecker({silent.Url(), silent.Url(), COMMON}, 1);
  checker.onlineCheckInterval = 0.25f;
  frames.StepSeconds(1.5);  // past several turns of the loop, inside the second time-out
  EXPECT_TRUE(checker.IsChecking());
  // A probe is still running, so this must not start a second one; the count of exactly one
  // request further down would show it.
  checker.ForceCheckNow();
  EXPECT_EQ(server.Count(COMMON), 0);
  // At 2.5 seconds both one-second time-outs are over and the third URL has been asked. Its answer
  // decides the probe, so the two failures before it announce no loss.
  frames.StepSeconds(1);
  EXPECT_EQ(server.Count(COMMON), 1);
  Settle(checker);
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_EQ(lost, 0);
}

TEST_F(InternetCheckerTest, WithoutProbeUrlsThePlatformsFlagDecides) {
  testing::LogCapture log;
  // With no URLs there is no host to ask: the probe logs this and takes the platform's flag as its
  // answer.
  InternetChecker& checker = AddChecker({});
  frames.Step();
  Settle(checker);
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_TRUE(log.Contains("[InternetChecker] No probe URLs are set"));
  Reachability::Set(false);
  Settle(checker);
  EXPECT_FALSE(InternetChecker::IsOnline());
  EXPECT_TRUE(PanelUp());
}

TEST_F(InternetCheckerTest, AThrowingHandlerIsLoggedAndThePanelStepStillRuns) {
  testing::LogCapture log;
  auto throwingLost = InternetChecker::OnInternetLost().Connect([] { throw std::runtime_error("lost boom"); });
  auto throwingRegained =
      InternetChecker::OnInternetRegained().Connect([] { throw std::runtime_error("regained boom"); });
  server.Serve(COMMON, "", 500);
  InternetChecker& checker = AddChecker({COMMON});
  Settle(checker);
  // The exception must be caught around the event. If it left the probe, the panel would not be
  // shown after a loss, nor closed after a return.
  EXPECT_TRUE(log.Contains("[InternetChecker] OnInternetLost handler threw: lost boom"));
  EXPECT_TRUE(PanelUp());

  server.Serve(COMMON, "{}");
  checker.ForceCheckNow();
  Settle(checker);
  EXPECT_TRUE(InternetChecker::IsOnline());
  EXPECT_TRUE(log.Contains("[InternetChecker] OnInternetRegained handler threw: regained boom"));
  EXPECT_FALSE(PanelUp());
}

TEST_F(InternetCheckerTest, ProbesFirstAfterHalfASecondThenEveryFiveSecondsOnlineAndEverySecondOffline) {
  server.Serve(COMMON, "", 404);
  AddChecker({COMMON}, 4, false);
  // The pause after each start follows what was known when the probe started: the first, still taken as online,
  // is followed by the online pause although it finds the server gone.
  struct Step {
    double until;
    int probes;
  };
  double now = 0;
  // Takes a time since the start of the test and steps only the difference, so the tables can list
  // absolute times.
  auto stepTo = [&](double seconds) {
    frames.StepSeconds(seconds - now);
    now = seconds;
  };
  // The probes start at 0.5, 5.5, 6.5 and 7.5 seconds. Each is bracketed by a check shortly before
  // or after it.
  for (auto [until, probes] : {Step{0.4, 0}, {0.6, 1}, {5.4, 1}, {5.6, 2}, {6.4, 2}, {6.6, 3}, {7.6, 4}}) {
    stepTo(until);
    EXPECT_EQ(server.Count(COMMON), probes) << "at " << until << " s";
  }
  EXPECT_FALSE(InternetChecker::IsOnline());

  // Back online at the probe of 8.5 s, started while offline; from the next one on, five seconds apart.
  server.Serve(COMMON, "{}");
  // The probe at 8.5 succeeds but started offline, so the next follows after one second, at 9.5.
  // That one started online, so the one after it waits until 14.5.
  for (auto [until, probes] : {Step{8.6, 5}, {9.6, 6}, {14.4, 6}, {14.6, 7}}) {
    stepTo(until);
    EXPECT_EQ(server.Count(COMMON), probes) << "at " << until << " s";
  }
  EXPECT_TRUE(InternetChecker::IsOnline());
}

}  // namespace
}  // namespace lorimend
