#include "engine/platform/UrlOpener.h"
#include "game/locale/LanguageDefinitions.h"
#include "game/panels/settings/SupportDiagnostics.h"
#include "game/panels/settings/SupportMailer.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

TEST(SupportDiagnostics, CountsProgressFromOneWithTheChapterRoundedHalfToEven) {
  struct Case {
    std::optional<float> lastEpisode;
    int lastSceneIndex;
    const char* expected;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and the zero-based scene
  // index gains one. 0.4 would round to chapter 0 and -7 would give a negative scene, yet both
  // come out as 1. With no episode the index is ignored: 9 gives sc1, not sc10. The last case
  // overflows if the one is added in int.
  for (auto [episode, scene, expected] : {Case{2.5f, 0, "ch2sc1"},
                                          {3.5f, 4, "ch4sc5"},
                                          {0.4f, -7, "ch1sc1"},
                                          {std::nullopt, 9, "ch1sc1"},
                                          {11, 2147483647, "ch11sc2147483648"}}) {
    SupportFacts facts;
    facts.lastEpisode = episode;
    facts.lastSceneIndex = scene;
    EXPECT_EQ(SupportDiagnostics::ProgressText(facts), expected);
  }
}

TEST(SupportDiagnostics, WritesTheFactsInTheirFixedOrderBetweenTwoRules) {
  SupportFacts facts{.appVersion = "1.4.2",
                     .storyId = "wexborne",
                     .lastEpisode = 3,
                     .lastSceneIndex = 1,
                     .deviceLanguage = "de-DE",
                     .gameLanguage = "de",
                     .platform = "Linux",
                     .deviceModel = "Framework 13",
                     .operatingSystem = "Linux 6.1.0"};
  const std::string rule(44, '-');
  // The whole text is compared at once, so a moved line or a lost line break fails as well as a
  // wrong value.
  EXPECT_EQ(SupportDiagnostics::Body(facts),
            "Please do not change the information below:\n" + rule +
                "\nVersion: v1.4.2\nStory: wexborne\nProgress: ch3sc2\nDevice Language: de-DE\nGame Language: de"
                "\nPlatform: Linux\nDevice: Framework 13\nOS: Linux 6.1.0\n" +
                rule + "\n\nDescribe your issue below:\n");
}

TEST(SupportDiagnostics, NamesTheDeviceLanguageFromTheLanguageTable) {
  LanguageDefinitions table;
  table.languages = {{LanguageCode::EN_US, "English (US)", false, std::nullopt},
                     {LanguageCode::DE, "Deutsch", false, std::nullopt},
                     {LanguageCode::ZH_HANT, "繁體中文", false, std::nullopt},
                     {LanguageCode::FR, "", false, std::nullopt}};
  struct Case {
    const char* tag;
    const char* expected;
  };
  // The region need not match the table: de-DE finds DE. For zh-Hant-TW the script decides.
  for (auto [tag, expected] : {Case{"de-DE", "Deutsch"},
                               {"en-US", "English (US)"},
                               {"zh-Hant-TW", "繁體中文"},
                               // Offered by the game but unnamed, or not in the table at all.
                               {"fr-CA", "fr-CA"},
                               {"it-IT", "it-IT"},
                               // Not offered: it would otherwise read as English.
                               {"sw-KE", "sw-KE"}}) {
    EXPECT_EQ(SupportDiagnostics::DeviceLanguageName(tag, table), expected) << tag;
  }
}

TEST(SupportMailer, GivesEveryLineBreakTheMailFormCarriageReturnLineFeed) {
  struct Case {
    const char* body;
    const char* expected;
  };
  // Only a line feed without a carriage return before it gains one. In the third case the first
  // pair stays whole while the second and third line feeds each grow.
  for (auto [body, expected] : {Case{"a\nb", "a\r\nb"},
                                {"a\r\nb", "a\r\nb"},
                                {"a\r\n\nb\n", "a\r\n\r\nb\r\n"},
                                {"lone\rcarriage", "lone\rcarriage"},
                                {"", ""}}) {
    EXPECT_EQ(SupportMailer::MailLineBreaks(body), expected) << body;
  }
}

TEST(SupportMailer, LogsWhenNoComposerCanBeOpened) {
  testing::LogCapture log;
  UrlOpener::SetProgram("/nonexistent/mail-opener");
  SupportMailer::Send("support@example.com", "Help", "Body");
  EXPECT_TRUE(log.Contains("[SupportMailer] Composing support email to support@example.com"));
  EXPECT_TRUE(log.Contains("[SupportMailer] Failed to open email composer: "));
}

// A build without a support address still hands the player the draft with its diagnostics; they choose the recipient.
TEST(SupportMailer, ABlankAddressOpensTheDraftWithoutARecipient) {
  // The program "true" succeeds and does nothing, so no mail window opens.
  UrlOpener::SetProgram("true");
  std::vector<std::string> opened;
  // The connection is declared after the vector its handler writes to, so it is destroyed first.
  ScopedConnection watching = UrlOpener::Opened.Connect([&opened](const std::string& url) { opened.push_back(url); });
  SupportMailer::Send(" \t ", "Help", "Body\n");
  EXPECT_EQ(opened, std::vector<std::string>{"mailto:?subject=Help&body=Body%0D%0A"});
}

}  // namespace
}  // namespace lorimend
