/*
 * Checks which lines the logger writes and what stands in front of them. Both depend on static
 * state: SetEnvironment gives the kind of build, and Configure sets levels, overrides and prefixes
 * or, given no value, goes back to the environment's defaults. The fixture adds a sink that keeps
 * the level and full text of each line, and Take returns and empties that list. Tests set the
 * state they need first, write through the logger and compare what the sink received.
 */
#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Json.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace lorimend::services {
namespace {

using Line = std::pair<LogLevel, std::string>;
using Lines = std::vector<Line>;

// The three environments differ in the two flags that decide about information lines and colour
// markup.
constexpr TarsidoLog::Environment DEVICE_RELEASE{.debugBuild = false, .development = false};
constexpr TarsidoLog::Environment DEVICE_DEBUG{.debugBuild = true, .development = false};
constexpr TarsidoLog::Environment DEVELOPMENT{.debugBuild = false, .development = true};

class TarsidoLogTest : public ::testing::Test {
 protected:
  TarsidoLogTest() {
    // The sink holds a pointer to the fixture, so it must be removed in the destructor before the
    // members it writes to are gone. The mutex covers the list both here and in Take.
    _sink = Log::AddSink([this](LogLevel level, std::string_view line) {
      std::scoped_lock lock(_mutex);
      _lines.emplace_back(level, std::string(line));
    });
  }
  ~TarsidoLogTest() override { Log::RemoveSink(_sink); }

  // What was written since the last call.
  Lines Take() {
    std::scoped_lock lock(_mutex);
    return std::exchange(_lines, {});
  }

  // One line of each level for the module.
  static void WriteAll(std::string_view module) {
    TarsidoLog::Info(module, "i");
    TarsidoLog::Warn(module, "w");
    TarsidoLog::Error(module, "e");
  }

 private:
  int _sink;
  std::mutex _mutex;
  Lines _lines;
};

// Either flag alone is enough for information lines. Warnings and errors are written in all three
// environments.
TEST_F(TarsidoLogTest, WithoutSettingsInformationLinesAppearOnlyInDebugBuildsOrDevelopment) {
  struct Case {
    TarsidoLog::Environment environment;
    bool info;
  };
  for (auto [environment, info] : {Case{DEVICE_RELEASE, false}, Case{DEVICE_DEBUG, true}, Case{DEVELOPMENT, true}}) {
    TarsidoLog::SetEnvironment(environment);
    WriteAll("Ads");
    Lines expected;
    if (info) expected.emplace_back(LogLevel::Info, "[Tarsido.Ads] i");
    expected.emplace_back(LogLevel::Warning, "[Tarsido.Ads] w");
    expected.emplace_back(LogLevel::Error, "[Tarsido.Ads] e");
    EXPECT_EQ(Take(), expected) << "debug " << environment.debugBuild << ", development " << environment.development;
  }
}

// Settings win over the environment in both directions: a release build writes information lines
// and drops warnings when told to. Configuring with no value restores the release defaults,
// warnings and errors without information.
TEST_F(TarsidoLogTest, SettingsDecideTheLevelsInEveryBuild) {
  TarsidoLog::SetEnvironment(DEVICE_RELEASE);
  TarsidoLog::Configure(TarsidoLogConfig{.enableInfo = true, .enableWarning = false});
  WriteAll("IAP");
  EXPECT_EQ(Take(), (Lines{{LogLevel::Info, "[Tarsido.IAP] i"}, {LogLevel::Error, "[Tarsido.IAP] e"}}));

  TarsidoLog::Configure(std::nullopt);
  WriteAll("IAP");
  EXPECT_EQ(Take(), (Lines{{LogLevel::Warning, "[Tarsido.IAP] w"}, {LogLevel::Error, "[Tarsido.IAP] e"}}));
}

// Ads is off at every level, while IAP loses only its warnings. Consent has two entries, and the
// later one replaces the earlier as a whole: the module is on again and only its errors are
// missing. The entry with an empty name has no effect, not even on a module whose name is empty.
// UA has no entry and follows the general settings, so the total is 0 + 2 + 2 + 3 + 3 = 10 lines.
TEST_F(TarsidoLogTest, AModuleOverrideSwitchesThatModuleAlone) {
  TarsidoLog::SetEnvironment(DEVICE_RELEASE);
  TarsidoLogConfig config;
  config.moduleOverrides = {
      {.module = "Ads", .enabled = false},     {.module = "IAP", .enableWarning = false},
      {.module = "Consent", .enabled = false}, {.module = "Consent", .enableError = false},
      {.module = "", .enabled = false},
  };
  TarsidoLog::Configure(config);
  for (std::string_view module : {"Ads", "IAP", "Consent", "UA", ""}) WriteAll(module);

  EXPECT_EQ(Take(), (Lines{{LogLevel::Info, "[Tarsido.IAP] i"},
                           {LogLevel::Error, "[Tarsido.IAP] e"},
                           {LogLevel::Info, "[Tarsido.Consent] i"},
                           {LogLevel::Warning, "[Tarsido.Consent] w"},
                           {LogLevel::Info, "[Tarsido.UA] i"},
                           {LogLevel::Warning, "[Tarsido.UA] w"},
                           {LogLevel::Error, "[Tarsido.UA] e"},
                           {LogLevel::Info, "[Tarsido.] i"},
                           {LogLevel::Warning, "[Tarsido.] w"},
                           {LogLevel::Error, "[Tarsido.] e"}}));
}

// The markup encloses the tag and the space after it, not the message. Ads has no override and
// takes a colour for each level. UA uses its own colour for all three levels: 0.5 * 255 = 127.5 is
// rounded to 128, hex 80, which gives #0080FF. IAP has a colour too, but with useColor off it
// falls back to the colours of the levels.
TEST_F(TarsidoLogTest, TagsCarryColourMarkupOnlyInDevelopment) {
  TarsidoLogConfig config;
  config.moduleOverrides = {{.module = "UA", .useColor = true, .color = {{0, 0.5f, 1, 1}}},
                            {.module = "IAP", .useColor = false, .color = {{0, 0.5f, 1, 1}}}};

  TarsidoLog::SetEnvironment(DEVICE_DEBUG);
  TarsidoLog::Configure(config);
  WriteAll("UA");
  // Outside development the tag stays plain even though the override asks for colour. Taking the
  // lines also clears them for the second half.
  EXPECT_EQ(Take()[0].second, "[Tarsido.UA] i");

  TarsidoLog::SetEnvironment(DEVELOPMENT);
  TarsidoLog::Configure(config);
  WriteAll("Ads");
  WriteAll("UA");
  WriteAll("IAP");
  Lines lines = Take();
  std::vector<std::string> texts;
  for (const auto& [level, text] : lines) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "<color=#B3E6FF>[Tarsido.Ads] </color>i",
                       "<color=#FFD966>[Tarsido.Ads] </color>w",
                       "<color=#FF5959>[Tarsido.Ads] </color>e",
                       "<color=#0080FF>[Tarsido.UA] </color>i",
                       "<color=#0080FF>[Tarsido.UA] </color>w",
                       "<color=#0080FF>[Tarsido.UA] </color>e",
                       "<color=#B3E6FF>[Tarsido.IAP] </color>i",
                       "<color=#FFD966>[Tarsido.IAP] </color>w",
                       "<color=#FF5959>[Tarsido.IAP] </color>e",
                   }));
}

// Ads writes a line before the settings change, so a prefix kept from that first use would show up
// as a mismatch. With both options on, the time stands before the frame number.
TEST_F(TarsidoLogTest, PrefixesFollowTheLatestSettingsAlsoForModulesUsedBefore) {
  lorimend::testing::SteppedFrames frames;
  TarsidoLog::SetEnvironment(DEVICE_DEBUG);
  TarsidoLog::Warn("Ads", "before");
  frames.Step(3);

  struct Case {
    bool timestamp, frameCount;
    std::string pattern;
  };
  for (const auto& [timestamp, frameCount, pattern] :
       {Case{false, true, R"(\[f\d+\]\[Tarsido\.Ads\] now)"},
        Case{true, false, R"(\[\d\d:\d\d:\d\d\.\d\d\d\]\[Tarsido\.Ads\] now)"},
        Case{true, true, R"(\[\d\d:\d\d:\d\d\.\d\d\d\]\[f\d+\]\[Tarsido\.Ads\] now)"},
        Case{false, false, R"(\[Tarsido\.Ads\] now)"}}) {
    TarsidoLog::Configure(TarsidoLogConfig{.showTimestamp = timestamp, .showFrameCount = frameCount});
    TarsidoLog::Warn("Ads", "now");
    Lines lines = Take();
    ASSERT_FALSE(lines.empty());
    // The pattern has to match the entire line, so a prefix that should be off makes the check
    // fail. The last line is used because the first Take also returns "before".
    EXPECT_TRUE(std::regex_match(lines.back().second, std::regex(pattern))) << lines.back().second;
  }
  TarsidoLog::Configure(TarsidoLogConfig{.showFrameCount = true});
  TarsidoLog::Warn("Ads", "now");
  // No frame is stepped between writing and checking, so the number in the prefix must be the
  // current frame count.
  EXPECT_EQ(Take().back().second, fmt::format("[f{}][Tarsido.Ads] now", FrameTime::FrameCount()));
}

// Without settings a release build drops the information line. The error remains, with its
// placeholders filled from left to right.
TEST_F(TarsidoLogTest, FormatsOnlyWhatIsWritten) {
  TarsidoLog::SetEnvironment(DEVICE_RELEASE);
  TarsidoLog::Info("SDK", "Module ready: {}", "Ads");
  TarsidoLog::Error("SDK", "Module {} failed to init: {}", "Ads", "boom");
  EXPECT_EQ(Take(), (Lines{{LogLevel::Error, "[Tarsido.SDK] Module Ads failed to init: boom"}}));
}

// Defaults hold at each depth of the text: for keys missing at the top, inside a list entry and
// inside a colour. The override gives only r, so 0.5 is read and the other three components keep
// their default of 1.
TEST_F(TarsidoLogTest, SettingsReadFromJsonKeepTheirDefaultsWhereTheTextIsSilent) {
  auto config = ParseJson<TarsidoLogConfig>(R"({"enableInfo": false, "showFrameCount": true,
    "moduleOverrides": [{"module": "Ads", "enableError": false, "color": {"r": 0.5}}]})");
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->enableInfo);
  EXPECT_TRUE(config->enableWarning);
  EXPECT_TRUE(config->showFrameCount);
  EXPECT_TRUE(config->useColors);
  EXPECT_EQ(Color(config->errorColor), Color(DEFAULT_ERROR_COLOR));
  ASSERT_EQ(config->moduleOverrides.size(), 1u);
  const ModuleLogSettings& ads = config->moduleOverrides[0];
  EXPECT_EQ(ads.module, "Ads");
  EXPECT_TRUE(ads.enabled);
  EXPECT_FALSE(ads.enableError);
  EXPECT_EQ(Color(ads.color), (Color{0.5f, 1, 1, 1}));
}

}  // namespace
}  // namespace lorimend::services
