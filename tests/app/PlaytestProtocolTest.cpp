/*
 * Checks the playtest text protocol without a running game. ParseLine turns a line into a Parsed
 * that holds a command or an error text, and for a blank line neither. Ok and Failure go the other
 * way and build the JSON answers.
 */
#include "app/PlaytestProtocol.h"

#include <gtest/gtest.h>

namespace lorimend::playtest {
namespace {

TEST(PlaytestProtocol, ParsesEveryCommand) {
  EXPECT_EQ(std::get<Step>(*ParseLine("step 1.5").command).seconds, 1.5);
  EXPECT_EQ(std::get<Skip>(*ParseLine("skip 3600").command).seconds, 3600);
  // Leading spaces and the carriage return of a Windows line ending are dropped, so the last
  // number still reads as 480.
  auto tap = std::get<Tap>(*ParseLine("  tap 270 480\r").command);
  EXPECT_EQ(tap.x, 270);
  EXPECT_EQ(tap.y, 480);
  // Text and file names are the rest of the line as it stands, so double spaces and spaces inside
  // a path survive.
  EXPECT_EQ(std::get<Type>(*ParseLine("type Hello  world").command).text, "Hello  world");
  EXPECT_EQ(std::get<Shot>(*ParseLine("shot /tmp/a b.png").command).file, "/tmp/a b.png");
  EXPECT_FALSE(std::get<Network>(*ParseLine("network off").command).on);
  for (const char* bare : {"screen", "release", "pause", "resume", "quit"}) {
    EXPECT_TRUE(ParseLine(bare).command.has_value()) << bare;
  }
  EXPECT_FALSE(ParseLine("   ").command.has_value());
  EXPECT_TRUE(ParseLine("   ").error.empty());
}

TEST(PlaytestProtocol, RefusesMalformedCommandsWithAReason) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The texts are searched for within the error, which may say more. A negative number and nan get
  // the same refusal as a word would.
  for (auto [line, error] : {Case{"step", "step takes SECONDS"},
                             {"step -1", "step: SECONDS must be a number"},
                             {"step nan", "step: SECONDS must be a number"},
                             {"tap 1", "tap takes X Y"},
                             {"tap a b", "tap: X and Y must be numbers"},
                             {"network maybe", "network takes on or off"},
                             {"shot", "shot takes FILE"},
                             {"quit now", "quit takes no arguments"},
                             {"dance", "unknown command 'dance'"}}) {
    Parsed parsed = ParseLine(line);
    EXPECT_FALSE(parsed.command.has_value()) << line;
    EXPECT_NE(parsed.error.find(error), std::string::npos) << line << " -> " << parsed.error;
  }
}

TEST(PlaytestProtocol, AnswersAreSingleLinesOfJson) {
  EXPECT_EQ(Ok(), R"({"ok":true})");
  EXPECT_EQ(Failure("no \"window\""), R"({"ok":false,"error":"no \"window\""})");
  // Rectangles are rounded to whole numbers, 10.4 to 10 and 20.6 to 21. The line break must be
  // escaped to keep the answer on one line, and the byte 0xff, which is not valid UTF-8, becomes
  // the replacement character.
  std::string screen = Ok({{"Canvas/Play/playNextButton", "", 10.4f, 20.6f, 300, 120, true},
                           {"Canvas/Chat/Label", "Zoë\nsays \xff", 0, 0, 1, 1, false}});
  EXPECT_EQ(screen.find('\n'), std::string::npos);
  EXPECT_NE(screen.find(R"({"path":"Canvas/Play/playNextButton","text":"","rect":[10,21,300,120],"tappable":true})"),
            std::string::npos);
  EXPECT_NE(screen.find(R"("text":"Zoë\nsays �")"), std::string::npos);
}

}  // namespace
}  // namespace lorimend::playtest
