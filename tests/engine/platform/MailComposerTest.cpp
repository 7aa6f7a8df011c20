/*
 * Checks how a mail draft becomes a mailto URL: the encoding of single strings, the assembled URL,
 * and the hand-over to the URL opener.
 */
#include "engine/platform/MailComposer.h"

#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

TEST(MailComposer, PercentEncodesEverythingButTheUnreservedCharacters) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Escapes work byte by byte on UTF-8 text, so ü becomes two of them, %C3%BC.
  for (auto [text, encoded] : {Case{"Az09-._~", "Az09-._~"},
                               {"a b", "a%20b"},
                               {"x&cc=evil@example.com?bcc=y#z", "x%26cc%3Devil%40example.com%3Fbcc%3Dy%23z"},
                               {"line\r\nnext", "line%0D%0Anext"},
                               {"100%", "100%25"},
                               {"Grüße", "Gr%C3%BC%C3%9Fe"},
                               {"", ""}}) {
    EXPECT_EQ(MailComposer::PercentEncode(text), encoded) << text;
  }
}

TEST(MailComposer, KeepsOutsideTextFromAddingFieldsOrRecipients) {
  EXPECT_EQ(MailComposer::MailtoUrl("help@example.com", "Hi & bye", "a=b\r\n"),
            "mailto:help@example.com?subject=Hi%20%26%20bye&body=a%3Db%0D%0A");
  // The recipient keeps its @ signs, but ? and = are escaped, so the cc stays part of the address.
  // Empty fields are still written.
  EXPECT_EQ(MailComposer::MailtoUrl("x@y.z?cc=w@v.u", "", ""), "mailto:x@y.z%3Fcc%3Dw@v.u?subject=&body=");
}

TEST(MailComposer, HandsTheDraftToTheUrlOpener) {
  // The Unix command true does nothing and succeeds, so no mail program opens.
  UrlOpener::SetProgram("true");
  std::vector<std::string> opened;
  ScopedConnection watching = UrlOpener::Opened.Connect([&opened](const std::string& url) { opened.push_back(url); });
  EXPECT_TRUE(MailComposer::Compose("help@example.com", "S", "B"));
  EXPECT_TRUE(MailComposer::Compose("", "S", "B")) << "the player fills the recipient in";
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:help@example.com?subject=S&body=B", "mailto:?subject=S&body=B"}));
}

}  // namespace
}  // namespace lorimend
