/*
 * Calls the platform helpers through their static functions and checks which addresses may be
 * opened, how the opener program receives them, where clipboard text lives before and after SDL
 * video starts, how a locale becomes a language tag, and when reachability signals. These helpers
 * keep process-wide state: the opener program, the app version and the LANG variable stay as a
 * test leaves them, so each test sets what it depends on.
 */
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::TempFolder;

TEST(UrlOpener, AcceptsOnlyWebMailAndStoreAddresses) {
  struct Case {
    std::string url;
    bool allowed;
  };
  for (const auto& [url, allowed] : {
           Case{"https://example.com/privacy", true},
           {"HTTP://example.com", true},
           {"mailto:support@example.com?subject=Hi%20there", true},
           {"market://details?id=com.example.game", true},
           {"https://store.example.com/app?id=com.example.game", true},
           {"file:///etc/passwd", false},
           {"javascript:alert(1)", false},
           {"ftp://example.com/x", false},
           {"https:", false},
           {"https:///no-host", false},
           {"mailto:", false},
           {"https://example.com/a b", false},
           {"https://example.com/\nsecond-line", false},
           {"--help", false},
           {"", false},
       }) {
    SCOPED_TRACE(url);
    EXPECT_EQ(UrlOpener::IsAllowed(url), allowed);
  }
}

TEST(UrlOpener, RefusesAndLogsWithoutStartingAnything) {
  LogCapture log;
  // The first address is refused by the rules, so the program never matters; the second passes
  // them and fails only at the start of the program. The two log lines tell these failures apart.
  UrlOpener::SetProgram("/nonexistent/opener");
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("refused to open \"file:///etc/passwd\""));
  EXPECT_FALSE(UrlOpener::Open("https://example.com"));
  EXPECT_TRUE(log.Contains("cannot start /nonexistent/opener"));
}

// The recorder writes its argument count and arguments to descriptor 9, which it inherits; the test reads until
// the recorder exits and closes it.
TEST(UrlOpener, HandsTheUrlOverAsOneArgumentWithoutAShell) {
  // Has to match the 9 in the recorder's script. It is a single digit because a POSIX shell need
  // not accept longer descriptor numbers in a redirection.
  constexpr int RECORDER_DESCRIPTOR = 9;
  TempFolder folder;
  auto recorder = folder / "recorder";
  // The shell's printf repeats its format for each argument, so one address U is recorded as
  // "1|U|", while an address split at a space would begin with "2|".
  testing::WriteFile(recorder, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >&9\n");
  ::chmod(recorder.c_str(), 0755);
  UrlOpener::SetProgram(recorder.string());
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  // A descriptor made by dup2 stays open across exec, which is how the recorder gets it.
  ASSERT_EQ(::dup2(pipe[1], RECORDER_DESCRIPTOR), RECORDER_DESCRIPTOR);
  ::close(pipe[1]);
  // A shell would act on the substitutions, the semicolon, the pipe and the redirection here, and
  // could leave a file named x behind. ${IFS} gives a shell its space without putting one in the
  // address, which the rules would refuse.
  std::string url = "https://example.com/?q=$(touch${IFS}x);y=`touch${IFS}x`&z='1'|cat>x";
  EXPECT_TRUE(UrlOpener::Open(url));
  ::close(RECORDER_DESCRIPTOR);
  std::string recorded;
  char buffer[256];
  // The read returns 0 only once no write end is left open, so the test's own copies must be
  // closed before this loop or it would wait for ever.
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    recorded.append(buffer, static_cast<size_t>(got));
  ::close(pipe[0]);
  EXPECT_EQ(recorded, "1|" + url + "|");
  EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST(Clipboard, KeepsTextInTheProgramBeforeVideoAndUsesTheSystemsAfter) {
  Clipboard::SetText("build info");
  EXPECT_EQ(Clipboard::GetText(), "build info");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Clipboard::SetText("copied line\n");
  char* system = SDL_GetClipboardText();
  EXPECT_STREQ(system, "copied line\n");
  // SDL hands the caller a copy that has to be released with SDL_free.
  SDL_free(system);
  EXPECT_EQ(Clipboard::GetText(), "copied line\n");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DeviceInfo, TurnsTheLocaleIntoALanguageTag) {
  struct Case {
    std::string locale, tag;
  };
  // What follows a dot or an at sign is dropped, and the region is put in capitals. A region of
  // three digits is kept, one of three letters is not, so "ja_JPN" leaves "ja". Names without a
  // usable language give "en-US".
  for (const auto& [locale, tag] : {Case{"de_DE.UTF-8", "de-DE"},
                                    {"pt_BR", "pt-BR"},
                                    {"sr_RS@latin", "sr-RS"},
                                    {"es_419.UTF-8", "es-419"},
                                    {"fil_PH.UTF-8", "fil-PH"},
                                    {"ar", "ar"},
                                    {"en_us", "en-US"},
                                    {"ja_JPN", "ja"},
                                    {"C", "en-US"},
                                    {"C.UTF-8", "en-US"},
                                    {"POSIX", "en-US"},
                                    {"", "en-US"},
                                    {"12_34", "en-US"}}) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(DeviceInfo::LanguageFromLocale(locale), tag);
  }
  ::setenv("LANG", "fr_CA.UTF-8", 1);
  EXPECT_EQ(DeviceInfo::Language(), "fr-CA");
}

TEST(DeviceInfo, ReportsTheMachine) {
  EXPECT_GT(DeviceInfo::SystemMemoryMegabytes(), 0);
  EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
  EXPECT_TRUE(DeviceInfo::OperatingSystem().starts_with("Linux "));
  DeviceInfo::SetAppVersion("1.4.2", 142);
  EXPECT_EQ(DeviceInfo::AppVersion(), "1.4.2");
  EXPECT_EQ(DeviceInfo::AppVersionCode(), 142);
}

TEST(Reachability, IsOnUntilToldAndSignalsOnlyRealChanges) {
  EXPECT_TRUE(Reachability::IsReachable());
  std::vector<bool> seen;
  // Declared after the vector its handler refers to, so it is destroyed first.
  ScopedConnection connection = Reachability::Changed().Connect([&](bool reachable) { seen.push_back(reachable); });
  Reachability::Set(true);
  Reachability::Set(false);
  Reachability::Set(false);
  EXPECT_FALSE(Reachability::IsReachable());
  // Besides giving the second signal, this returns the shared state to reachable, as the test
  // found it.
  Reachability::Set(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace lorimend
