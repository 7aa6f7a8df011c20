/*
 * Exercises the JSON layer from two sides: records that name their keys in a Fields visitor, and
 * free-form JsonValue trees. Document, Entry and Bundle nest into one sample record. The same
 * Fields call serves reading, where a missing key leaves the member as it was, and writing, where
 * the order of the calls becomes the order of the keys. Many checks compare exact text, so
 * renaming a key, changing a default or reordering the calls in Fields changes the results.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

enum class Mode { Loop, Pause, Subtitle };

struct Bundle {
  std::string url;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("url", url);
  }
};

struct Entry {
  float chapterId = 0;
  int32_t sceneIndex = 0;
  Bundle bundle;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("chapterId", chapterId);
    v("sceneIndex", sceneIndex);
    v("bundle", bundle);
  }
};

// Brings together the kinds the reader and writer must handle, from plain numbers to an enum, an
// optional, nested lists, a map and a raw JsonValue. Several defaults differ from zero or empty,
// so a test can tell an untouched member from one that was reset.
struct Document {
  int32_t schemaVersion = 1;
  float lastEpisode = 1;
  bool musicOn = true;
  int64_t nextTicketAtUnix = 0;
  // Eight bits wide: 300 and -1 are valid integers but lie outside 0 to 255, which the range
  // checks below rely on.
  uint8_t small = 7;
  double money = 0;
  Mode mode = Mode::Pause;
  std::string name = "default";
  std::optional<std::string> language;
  std::vector<Entry> chapters;
  // A null element is kept as an empty slot, so the entries after it don't shift.
  std::vector<std::optional<Entry>> sparse;
  std::map<std::string, float> stats;
  JsonValue extra;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("schemaVersion", schemaVersion);
    v("lastEpisode", lastEpisode);
    v("musicOn", musicOn);
    v("nextTicketAtUnix", nextTicketAtUnix);
    v("small", small);
    v("money", money);
    v("mode", mode);
    v("name", name);
    v("language", language);
    v("chapters", chapters);
    v("sparse", sparse);
    v("stats", stats);
    v("extra", extra);
  }
};

TEST(Json, AbsentAndNullKeysKeepTheDefaults) {
  // A null counts as absent: lastEpisode stays 1 and musicOn stays true. The unknown key is
  // skipped without failing the read, and the empty object in chapters still gives one Entry with
  // its own defaults.
  auto document = ParseJson<Document>(R"({"lastEpisode": null, "musicOn": null, "unknown": [1, 2], "chapters": [{}]})");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->schemaVersion, 1);
  EXPECT_EQ(document->lastEpisode, 1);
  EXPECT_TRUE(document->musicOn);
  EXPECT_EQ(document->name, "default");
  EXPECT_EQ(document->mode, Mode::Pause);
  EXPECT_FALSE(document->language);
  ASSERT_EQ(document->chapters.size(), 1u);
  EXPECT_EQ(document->chapters[0].bundle.url, "");
}

TEST(Json, RoundTripsEveryKindInDeclarationOrder) {
  Document document;
  document.lastEpisode = 2.5f;
  // Needs more than 32 bits, so a detour through a narrower integer would show.
  document.nextTicketAtUnix = 1'800'000'000'123;
  // As a double this sum is 0.30000000000000004, not 0.3, so the exact comparison after reading
  // needs all 17 significant digits in the text.
  document.money = 0.1 + 0.2;
  document.mode = Mode::Subtitle;
  document.language = "de";
  document.chapters = {{1.1f, 3, {"https://cdn/1.zip"}}, {0.3f, 0, {}}};
  document.sparse = {std::nullopt, Entry{4, 1, {}}};
  document.stats = {{"power", 0.7f}, {"heat", -2}};
  document.extra = JsonValue::Object();
  document.extra.Set("k", "v");
  std::string text = WriteJson(document);
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(text.rfind(R"({"schemaVersion":1,"lastEpisode":2.5,"musicOn":true,"nextTicketAtUnix":)", 0), 0u) << text;
  // Widened to a double first, 1.1f would print as 1.100000023841858 and this search would fail.
  EXPECT_NE(text.find(R"("chapterId":1.1,)"), std::string::npos) << text;  // the float's own shortest form
  EXPECT_NE(text.find(R"("sparse":[null,{)"), std::string::npos) << text;

  auto back = ParseJson<Document>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lastEpisode, 2.5f);
  EXPECT_EQ(back->nextTicketAtUnix, 1'800'000'000'123);
  EXPECT_EQ(back->money, 0.1 + 0.2);
  EXPECT_EQ(back->mode, Mode::Subtitle);
  EXPECT_EQ(back->language, "de");
  ASSERT_EQ(back->chapters.size(), 2u);
  EXPECT_EQ(back->chapters[0].chapterId, 1.1f);
  EXPECT_EQ(back->chapters[0].bundle.url, "https://cdn/1.zip");
  EXPECT_EQ(back->chapters[1].chapterId, 0.3f);
  EXPECT_FALSE(back->sparse[0]);
  EXPECT_EQ(back->sparse[1]->sceneIndex, 1);
  EXPECT_EQ(back->stats.at("heat"), -2);
  EXPECT_EQ(back->extra, document.extra);
  // Writing the copy again also covers members not compared above, such as small, name and the
  // power entry.
  EXPECT_EQ(WriteJson(*back), text);
}

// The message starts with the path to the value: keys joined by dots, list positions in brackets,
// as in chapters[1].bundle.url. A wrong value at the root has no path, so its message starts
// directly with what was expected.
TEST(Json, AWrongValueIsAnErrorNamingItsPathAndKeepsItsDefault) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (auto [text, error] : {
           Case{R"({"musicOn": 1})", "musicOn: expected a boolean, got a number"},
           {R"({"chapters": [{}, {"bundle": {"url": 5}}]})", "chapters[1].bundle.url: expected text, got a number"},
           {R"({"schemaVersion": 2.5})", "schemaVersion: expected an integer, got 2.5"},
           {R"({"schemaVersion": 4000000000})", "schemaVersion: 4000000000 is out of range"},
           {R"({"small": -1})", "small: -1 is out of range"},
           {R"({"small": 300})", "small: 300 is out of range"},
           {R"({"lastEpisode": 1e300})", "lastEpisode: 1e+300 is out of range for a float"},
           {R"({"chapters": {"a": 1}})", "chapters: expected an array, got an object"},
           {R"({"stats": {"a": "x"}})", "stats.a: expected a number, got text"},
           {R"({"language": 3})", "language: expected text"},
           {R"([1])", "expected an object, got an array"},
       }) {
    Document document;
    std::string message;
    EXPECT_FALSE(ReadJson(text, document, &message)) << text;
    // Only the start must match, so a case may leave out the end of the message.
    EXPECT_EQ(message.rfind(error, 0), 0u) << text << " gave " << message;
    EXPECT_EQ(document.musicOn, true);
    EXPECT_EQ(document.schemaVersion, 1);
    EXPECT_EQ(document.small, 7);
    EXPECT_FALSE(document.language);
  }
  // A failed read isn't rolled back: name comes after the faulty musicOn in Fields and is still
  // filled in. ParseJson, in contrast, returns no record at all for the same fault.
  Document partly;
  EXPECT_FALSE(ReadJson(R"({"musicOn": "yes", "name": "kept"})", partly));
  EXPECT_EQ(partly.name, "kept");
  EXPECT_FALSE(ParseJson<Document>(R"({"musicOn": "yes"})"));
  // A zero fraction is accepted for an integer, so 3.0 reads as 3, while 2.5 fails above.
  EXPECT_EQ(ParseJson<Document>(R"({"schemaVersion": 3.0})")->schemaVersion, 3);
}

TEST(Json, RejectsBrokenAndHostileText) {
  // The limit is inclusive: MAX_JSON_DEPTH nested lists parse, one more is refused.
  std::string deep(MAX_JSON_DEPTH + 1, '[');
  deep += std::string(MAX_JSON_DEPTH + 1, ']');
  std::string fine(MAX_JSON_DEPTH, '[');
  fine += std::string(MAX_JSON_DEPTH, ']');
  std::string error;
  EXPECT_FALSE(JsonValue::Parse(deep, &error));
  EXPECT_NE(error.find("deeper than 64"), std::string::npos);
  EXPECT_TRUE(JsonValue::Parse(fine));
  // Brackets inside a string are text; the only nesting here is the outer list.
  EXPECT_TRUE(JsonValue::Parse(R"(["[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["])"));

  // Besides broken syntax, the list holds the byte 0xff, which UTF-8 never uses, a lone surrogate
  // both as raw bytes and as an escape, and a second value after a complete one.
  for (const char* text :
       {"", "{", R"({"a":})", "GET {", "[1,]", "{\"a\":\"\xff\"}", "\"\xed\xa0\x80\"", R"("\ud800")", "nan", "[1] 2"}) {
    EXPECT_FALSE(JsonValue::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseJson<Document>(text));
  }
}

TEST(Json, TextKeepsUnicodeAndWritesBadBytesAsReplacement) {
  // The text opens with the UTF-8 byte order mark, which must be skipped. The escapes d83d and
  // de00 are a surrogate pair and join into one character, U+1F600, four bytes long.
  auto value = JsonValue::Parse(
      "\xEF\xBB\xBF"
      R"({"t": "caf\u00e9 \ud83d\ude00 \"q\"\n"})");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->Get("t")->AsString(), "caf\xC3\xA9 \xF0\x9F\x98\x80 \"q\"\n");
  // The literal is split because a hex escape swallows the hex digits after it, and b is one.
  // Parsing refuses such a byte, but writing replaces it with U+FFFD, the bytes ef bf bd.
  EXPECT_EQ(JsonValue(std::string_view("a\xff"
                                       "b"))
                .Write(),
            "\"a\xEF\xBF\xBD"
            "b\"");
  EXPECT_EQ(JsonValue("\x01").Write(), R"("\u0001")");
}

TEST(Json, NeverWritesNaNOrInfinity) {
  // JSON has no notation for these numbers, so they are written as null. Null then reads as
  // absent, and lastEpisode comes back as its default 1.
  Document document;
  document.lastEpisode = NAN;
  document.money = -INFINITY;
  document.stats["x"] = INFINITY;
  std::string text = WriteJson(document);
  EXPECT_NE(text.find(R"("lastEpisode":null)"), std::string::npos);
  EXPECT_NE(text.find(R"("money":null)"), std::string::npos);
  EXPECT_NE(text.find(R"("x":null)"), std::string::npos);
  EXPECT_EQ(JsonValue(std::nan("")).Write(), "null");
  EXPECT_EQ(ParseJson<Document>(text)->lastEpisode, 1);
}

TEST(Json, APatchOverARecordsDefaultsReadsBackIntoTheRecord) {
  Document shipped;
  shipped.chapters = {{1, 0, {"a.zip"}}};
  JsonValue settings = ToJsonValue(shipped);
  // The patch is applied to a tree that holds the whole shipped record, so chapters, which it
  // doesn't mention, survives. Its null removes language, which then reads as absent.
  settings.MergePatch(*JsonValue::Parse(R"({"name": "patched", "language": null, "stats": {"heat": 2}})"));
  Document patched;
  std::string error;
  ASSERT_TRUE(FromJsonValue(settings, patched, &error)) << error;
  EXPECT_EQ(patched.name, "patched");
  EXPECT_EQ(patched.stats.at("heat"), 2);
  ASSERT_EQ(patched.chapters.size(), 1u);
  EXPECT_EQ(patched.chapters[0].bundle.url, "a.zip");

  const uint8_t bytes[] = {'{', '"', 'm', 'u', 's', 'i', 'c', 'O', 'n', '"', ':', 'f', 'a', 'l', 's', 'e', '}'};
  auto parsed = JsonValue::Parse(std::span<const uint8_t>(bytes));
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(FromJsonValue(*parsed, patched));
  EXPECT_FALSE(patched.musicOn);
}

// Objects merge key by key, a null in the patch deletes its key, and other values, lists included,
// replace the target whole. A null already in the target stays. Deleting a key that isn't there
// does nothing, but a target that isn't an object gives way to one: [1,2] patched with a and a
// null c becomes an object with a alone.
TEST(JsonValue, MergePatchFollowsTheStandardCases) {
  struct Case {
    const char* target;
    const char* patch;
    const char* result;
  };
  for (auto [target, patch, result] : {
           Case{R"({"a":"b"})", R"({"a":"c"})", R"({"a":"c"})"},
           {R"({"a":"b"})", R"({"b":"c"})", R"({"a":"b","b":"c"})"},
           {R"({"a":"b","b":"c"})", R"({"a":null})", R"({"b":"c"})"},
           {R"({"a":["b"]})", R"({"a":"c"})", R"({"a":"c"})"},
           {R"({"a":{"b":"c"}})", R"({"a":{"b":"d","c":null}})", R"({"a":{"b":"d"}})"},
           {R"({"a":[{"b":"c"}]})", R"({"a":[1]})", R"({"a":[1]})"},
           {R"(["a","b"])", R"(["c","d"])", R"(["c","d"])"},
           {R"({"a":"foo"})", R"("bar")", R"("bar")"},
           {R"({"e":null})", R"({"a":1})", R"({"e":null,"a":1})"},
           {R"([1,2])", R"({"a":"b","c":null})", R"({"a":"b"})"},
           {R"({})", R"({"a":{"bb":{"ccc":null}}})", R"({"a":{"bb":{}}})"},
       }) {
    auto value = JsonValue::Parse(target);
    value->MergePatch(*JsonValue::Parse(patch));
    EXPECT_EQ(value->Write(), result) << target << " + " << patch;
  }
}

TEST(JsonValue, BuildsAndReadsFreeFormObjects) {
  // A fresh value becomes an object with its first Set and, further down, a list with its first
  // Push. Keys keep the order in which they were set.
  JsonValue params;
  params.Set("chapter", "2.5");
  params.Set("count", 3);
  params.Set("ratio", 0.5);
  params.Set("first", true);
  EXPECT_EQ(params.Write(), R"({"chapter":"2.5","count":3,"ratio":0.5,"first":true})");
  EXPECT_EQ(params.Keys(), (std::vector<std::string>{"chapter", "count", "ratio", "first"}));
  EXPECT_EQ(params.Get("count")->AsInt(), 3);
  EXPECT_EQ(params.Get("count")->AsDouble(), 3.0);
  // The text 2.5 isn't converted to a number. A wrong kind, a missing key and a position past the
  // end each give an empty result.
  EXPECT_FALSE(params.Get("chapter")->AsInt());
  EXPECT_FALSE(params.Get("missing"));
  EXPECT_TRUE(params.Remove("ratio"));
  EXPECT_EQ(params.Size(), 3u);
  JsonValue list;
  list.Push(1);
  list.Push("two");
  EXPECT_EQ(list.At(1)->AsString(), "two");
  EXPECT_FALSE(list.At(2));

  std::map<std::string, std::string> config;
  EXPECT_TRUE(ReadJson(R"({"ads_enabled": "true", "cap": "3"})", config));
  EXPECT_EQ(config.at("cap"), "3");
}

}  // namespace
}  // namespace lorimend
