/*
 * Builds labels in a bare scene and checks what they report of themselves: character counts,
 * lines, bounds, quads and the vertices they add to a draw list. No pixels are rendered, so
 * positions and counts stand in for the picture. A test makes its label through the fixture,
 * changes it through setters, then queries or draws it. The scene manager, glyph atlas, shaper
 * counters and sprite registry are reached statically and shared, so tests compare counters with a
 * value read earlier, not with fixed totals.
 */
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/InlineSprites.h"
#include "engine/text/Label.h"
#include "engine/text/TextShaper.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lorimend {
namespace {

class LabelTest : public ::testing::Test {
 protected:
  // The scene's builder is empty, so the root holds only what a test adds. Register comes before
  // LoadNow because the scene is loaded by that name, and MakeLabel needs an active scene.
  void SetUp() override {
    SceneManager::Get().Register("text", [](Scene&) {});
    SceneManager::Get().LoadNow("text");
  }

  // The label belongs to its node under the scene's root, and the reference is borrowed from
  // there. Labels made in a loop are not removed between cases. Some tests rely on the default
  // font size of 40, so changing it changes what they check.
  Label& MakeLabel(std::string_view text, Vec2 size = {800, 400}, float fontSize = 40) {
    Node& node = SceneManager::Get().Active()->Root().AddChild("label");
    node.Place({0.5f, 0.5f}, size);
    Label& label = node.Add<Label>();
    label.SetFontSize(fontSize);
    label.SetText(text);
    return label;
  }

  // The vertices the label adds to a frame: four a quad, in the order of its characters.
  static std::vector<Vertex> Drawn(Label& label) {
    // A new list for each call, so the vertices are this label's alone and start at index 0.
    DrawList list;
    label.Draw(list);
    return list.Vertices();
  }

  testing::SteppedFrames frames;
};

// A character here is a cluster that is shown and revealed as one, not a byte or a code point.
// "a\nb\r\nc" has six code points but counts 5, since the carriage return and line feed count
// together.
TEST_F(LabelTest, CountsClustersAsCharacters) {
  struct Case {
    const char* text;
    int characters;
  };
  for (auto [text, characters] : {
           Case{"office affiliate", 16},  // Inter keeps f, f and i apart
           {"Привет, мир", 11},           // Cyrillic
           {"Γειά σου", 8},               // Greek, with a tonos
           {"مرحبا 123 abc", 13},         // Arabic with digits and Latin
           {"السلام", 5},                 // the lam-alef ligature is one character
           {"שָׁלוֹם", 4},                   // Hebrew with points
           {"नमस्ते", 4},                   // the conjunct स्ते, then its vowel sign, cluster as shaped
           {"क्षत्रिय", 3},                 // two conjuncts and a letter
           {"สวัสดีครับ", 7},                // Thai vowels and tone marks above
           {"你好，世界", 5},             // CJK
           {"👨‍👩‍👧", 1},     // a ZWJ sequence
           {"🇫🇷🇯🇵", 2},                   // two flags
           {"👍🏽!", 2},                  // a skin tone joins its emoji
           {"e\u0301a\u0308\u0323", 2},   // combining marks
           {"a\nb\r\nc", 5},              // line breaks are characters too
           {"", 0},
       }) {
    Label& label = MakeLabel(text);
    EXPECT_EQ(label.CharacterCount(), characters) << text;
    EXPECT_TRUE(label.MissingCharacters().empty()) << text;
  }
}

// Having a glyph in some font is not enough: each character that reports itself visible must also
// yield at least one quad. Spaces and the like are passed over, as they have nothing to draw.
TEST_F(LabelTest, ShowsSampleTextOfEveryScriptWithoutMissingGlyphs) {
  for (const char* text : {
           "The quick brown fox, ffi ﬂ № 1–2 “quoted” … €12.50",
           "Съешь же ещё этих мягких французских булок",
           "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία",
           "نص عربي مع أرقام ١٢٣ و 456",
           "עברית עם ניקוד: בְּרֵאשִׁית",
           "हिन्दी में क्षत्रिय और श्रीमान",
           "ภาษาไทยที่มีสระและวรรณยุกต์",
           "漢字とひらがな、カタカナ、한국어",
           "😀🎉👨‍👩‍👧🇯🇵🏳️‍🌈👍🏽",
           "Ångström, Željko, Łódź, Çağrı, Nguyễn",
       }) {
    Label& label = MakeLabel(text);
    EXPECT_TRUE(label.MissingCharacters().empty()) << text;
    for (int index = 0; index < label.CharacterCount(); ++index) {
      if (!label.IsCharacterVisible(index)) continue;
      EXPECT_FALSE(label.CharacterQuads(index).empty()) << text << " character " << index;
    }
  }
}

TEST_F(LabelTest, InvalidUtf8ShowsReplacementMarksAndIsLogged) {
  testing::LogCapture log;
  // The bytes FF and FE can never occur in UTF-8, and each becomes one replacement mark: two
  // letters, two marks and two letters make 6 characters, with the first mark at index 2.
  Label& label = MakeLabel("ok\xFF\xFEno");
  EXPECT_EQ(label.PlainText(), "ok\uFFFD\uFFFDno");
  EXPECT_EQ(label.CharacterCount(), 6);
  EXPECT_TRUE(label.IsCharacterVisible(2));
  EXPECT_TRUE(label.MissingCharacters().empty());
  EXPECT_TRUE(log.Contains("not valid UTF-8"));
}

TEST_F(LabelTest, WrapsOnWordBoundariesWithinTheWidth) {
  Label& label = MakeLabel("A wrapped story line breaks only between its words, never inside one.", {420, 400});
  // Without several lines the check at line changes below would hardly run, so the test stops here
  // if the text did not wrap.
  ASSERT_GT(label.LineCount(), 2);
  Rect rect = label.GetNode().LocalRect();
  for (int index = 0; index < label.CharacterCount(); ++index) {
    if (!label.IsCharacterVisible(index)) continue;
    Rect bounds = label.CharacterBounds(index);
    EXPECT_GE(bounds.x, rect.x - 0.5f);
    EXPECT_LE(bounds.Max().x, rect.Max().x + 0.5f);
    // Where the line number changes between neighbours, the earlier character must be white space.
    // That is how a break inside a word would show itself.
    if (index > 0 && label.Character(index).line != label.Character(index - 1).line) {
      EXPECT_TRUE(label.Character(index - 1).white) << "line starts inside a word at " << index;
    }
  }
}

TEST_F(LabelTest, WrapsThaiAtDictionaryWords) {
  // ฉัน รัก ภาษา ไทย มาก, written without spaces as Thai is.
  std::string words[] = {"ฉัน", "รัก", "ภาษา", "ไทย", "มาก"};
  std::string text;
  std::vector<int> wordStarts;
  for (int repeat = 0; repeat < 3; ++repeat) {
    for (const std::string& word : words) {
      // Starts are byte offsets, to match a character's start. Thai letters take three bytes each,
      // so the first word's three code points put the second word at 9, and the next ones follow
      // at 18 and 30.
      wordStarts.push_back(static_cast<int>(text.size()));
      text += word;
    }
  }
  Label& label = MakeLabel(text, {260, 600});
  ASSERT_GT(label.LineCount(), 2);
  for (int line = 1; line < label.LineCount(); ++line) {
    int first = 0;
    while (label.Character(first).line < line) ++first;
    EXPECT_NE(std::find(wordStarts.begin(), wordStarts.end(), label.Character(first).start), wordStarts.end())
        << "line " << line << " starts inside a word";
  }
}

TEST_F(LabelTest, ShrinksToTheLargestSizeThatFitsTheBox) {
  struct Case {
    const char* text;
    Vec2 box;
  };
  for (auto [text, box] : {
           Case{"A long sentence that cannot fit its small box at the largest size.", {500, 120}},
           {"Donaudampfschifffahrtsgesellschaftskapitän", {400, 200}},  // shrinks rather than break the word
           {"Short", {500, 120}},
       }) {
    Label& label = MakeLabel(text, box);
    // The range of 10 to 80 takes over from the font size that MakeLabel set.
    label.SetAutoSize(true, 10, 80);
    EXPECT_TRUE(label.Fits()) << text;
    float size = label.ShapedFontSize();
    EXPECT_GE(size, 10);
    EXPECT_LE(size, 80);
    Rect rect = label.GetNode().LocalRect();
    for (int index = 0; index < label.CharacterCount(); ++index) {
      Rect bounds = label.CharacterBounds(index);
      EXPECT_GE(bounds.x, rect.x - 0.5f) << text;
      EXPECT_LE(bounds.Max().x, rect.Max().x + 0.5f) << text;
      EXPECT_GE(bounds.y, rect.y - 0.5f) << text;
      EXPECT_LE(bounds.Max().y, rect.Max().y + 0.5f) << text;
    }
    // Sizes are tried a quarter apart from the smallest, so that labels share them: the next one up does not fit.
    EXPECT_FLOAT_EQ(std::fmod(size - 10, 0.25f), 0) << text;
    // At 80 there is no larger size to try. Below it, a second label of fixed size shows the
    // result is the largest: if 31.5 were chosen, 31.75 must overflow the same box.
    if (size < 80) {
      Label& larger = MakeLabel(text, box, size + 0.25f);
      EXPECT_FALSE(larger.Fits()) << text << " would fit at " << size + 0.25f;
    }
  }
}

TEST_F(LabelTest, AlignsLinesInsideTheRectangleMirroredForRightToLeft) {
  // The side of the rectangle a line must touch. BOTH is a justified line stretched from edge to
  // edge; the last line of a justified paragraph is not stretched and stays at the side where
  // reading starts.
  enum Edge { LEFT, CENTER, RIGHT, BOTH };
  struct Case {
    const char* text;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    bool rightToLeft;
    Edge firstLine, lastLine;
    float top;  // of the text's block below the rectangle's top, as a share of the spare height
  };
  constexpr Vec2 BOX{600, 500};
  constexpr const char* ENGLISH = "Words of a paragraph that wraps over three lines and ends in a short one.";
  constexpr const char* ARABIC = "كلمات فقرة طويلة تلتف على ثلاثة أسطر كاملة ثم تنتهي في آخرها بسطر قصير.";
  // Left and Right swap sides for a right-to-left paragraph, so Arabic aligned Left is expected at
  // the right edge.
  for (auto [text, horizontal, vertical, rightToLeft, firstLine, lastLine, top] : {
           Case{ENGLISH, HorizontalAlign::Left, VerticalAlign::Top, false, LEFT, LEFT, 0},
           {ENGLISH, HorizontalAlign::Center, VerticalAlign::Middle, false, CENTER, CENTER, 0.5f},
           {ENGLISH, HorizontalAlign::Right, VerticalAlign::Bottom, false, RIGHT, RIGHT, 1},
           {ENGLISH, HorizontalAlign::Justified, VerticalAlign::Top, false, BOTH, LEFT, 0},
           {ARABIC, HorizontalAlign::Left, VerticalAlign::Top, true, RIGHT, RIGHT, 0},
           {ARABIC, HorizontalAlign::Right, VerticalAlign::Top, true, LEFT, LEFT, 0},
           {ARABIC, HorizontalAlign::Justified, VerticalAlign::Top, true, BOTH, RIGHT, 0},
           // A paragraph runs the way its first letter reads, whatever the label's direction.
           {ENGLISH, HorizontalAlign::Left, VerticalAlign::Top, true, LEFT, LEFT, 0},
           {ARABIC, HorizontalAlign::Left, VerticalAlign::Top, false, RIGHT, RIGHT, 0},
       }) {
    Label& label = MakeLabel(text, BOX);
    label.SetAlignment(horizontal, vertical);
    label.SetRightToLeft(rightToLeft);
    ASSERT_EQ(label.LineCount(), 3);
    Rect rect = label.GetNode().LocalRect();
    auto check = [&](int line, Edge edge) {
      float left = INFINITY, right = -INFINITY;
      for (int index = 0; index < label.CharacterCount(); ++index) {
        // White space is left out because a space at the end of a wrapped line would widen the
        // measured extent and shift the expected edges.
        if (label.Character(index).line != line || label.Character(index).white) continue;
        left = std::min(left, label.CharacterBounds(index).x);
        right = std::max(right, label.CharacterBounds(index).Max().x);
      }
      float spare = rect.width - (right - left);
      float expectedLeft = edge == RIGHT ? spare : edge == CENTER ? spare / 2 : 0;
      EXPECT_NEAR(left - rect.x, expectedLeft, 0.5f) << "line " << line;
      if (edge == BOTH) EXPECT_NEAR(right, rect.Max().x, 0.5f) << "line " << line;
    };
    check(0, firstLine);
    check(2, lastLine);
    // The y axis points up, so the block's top is the Max of the first character and its bottom
    // the y of the last. A block 150 high in the 500 box leaves 350 spare, and Middle puts its top
    // 175 down.
    float textTop = label.CharacterBounds(0).Max().y;
    float textBottom = label.CharacterBounds(label.CharacterCount() - 1).y;
    float spare = rect.height - (textTop - textBottom);
    EXPECT_NEAR(rect.Max().y - textTop, spare * top, 0.5f);
  }
}

TEST_F(LabelTest, EllipsisCutsTextThatDoesNotFit) {
  Label& label = MakeLabel("This text is much too long for a single short line of its label.", {300, 60});
  label.SetWrap(false);
  label.SetOverflow(TextOverflow::Ellipsis);
  EXPECT_EQ(label.LineCount(), 1);
  // Fits still answers for the whole text: cutting it keeps the line inside the box but does not
  // make it fit.
  EXPECT_FALSE(label.Fits());
  int last = label.CharacterCount() - 1;
  EXPECT_LE(label.CharacterBounds(last).Max().x, label.GetNode().LocalRect().Max().x + 0.5f);
}

TEST_F(LabelTest, RightToLeftTextRunsRightToLeftOnScreen) {
  Label& hebrew = MakeLabel("שלום עולם");
  hebrew.SetRightToLeft(true);
  // Indices follow reading order, not screen order, so x has to fall as the index rises.
  for (int index = 1; index < hebrew.CharacterCount(); ++index) {
    EXPECT_LT(hebrew.CharacterBounds(index).x, hebrew.CharacterBounds(index - 1).x) << index;
  }
  // Right to left, aligned to the right; the number and the Latin word keep their own order inside.
  Label& mixed = MakeLabel("مرحبا 123 abc");
  mixed.SetRightToLeft(true);
  // The indices are 0 to 4 for the Arabic word, 6 to 8 for the digits and 10 to 12 for the Latin
  // letters, with spaces at 5 and 9. Comparisons between runs use their facing ends, so
  // overlapping runs would fail too.
  auto x = [&](int index) { return mixed.CharacterBounds(index).x; };
  EXPECT_GT(x(0), x(4));  // the Arabic word reads from the right
  EXPECT_GT(x(4), x(8));  // then comes the number, left of it
  EXPECT_LT(x(6), x(7));  // 1 2 3, left to right
  EXPECT_LT(x(7), x(8));
  EXPECT_GT(x(8), x(12));   // the Latin word is leftmost
  EXPECT_LT(x(10), x(11));  // a b c, left to right
  EXPECT_NEAR(mixed.CharacterBounds(0).Max().x, mixed.GetNode().LocalRect().Max().x, 0.5f);
}

TEST_F(LabelTest, RevealAndEffectsNeverShapeAgain) {
  std::string text;
  while (text.size() < 300) text += "Reveal me one character at a time. ";
  // The text is plain ASCII, so cutting it at 300 bytes cannot split a character.
  text.resize(300);
  Label& label = MakeLabel(text, {1000, 1500}, 32);
  DrawList list;
  label.Draw(list);
  // Read after the first draw, so that the label's initial shaping and rasterising are not counted
  // against the reveal.
  int shapes = TextShaper::ShapeCount(), rasters = GlyphAtlas::RasterCount();
  // Both ends are included: 0 shows nothing and the full count shows everything.
  for (int visible = 0; visible <= label.CharacterCount(); ++visible) {
    label.SetMaxVisibleCharacters(visible);
    if (visible > 0) {
      label.SetCharacterScale(visible - 1, 1.2f);
      label.SetCharacterOffset(visible - 1, {0, 3});
      label.SetCharacterColor(visible - 1, Color::White().WithAlpha(0.5f));
    }
    list.Clear();
    label.Draw(list);
    int drawn = 0;
    // Spaces add no quad. With 9 characters of "Reveal me" shown, 8 are visible and 32 vertices
    // are expected.
    for (int index = 0; index < visible; ++index) drawn += label.IsCharacterVisible(index);
    ASSERT_EQ(list.Vertices().size(), 4u * drawn);
  }
  label.SetColor(Color::Rgb(0x808080));
  label.SetOutline({2, Color::Black()});
  list.Clear();
  label.Draw(list);
  EXPECT_EQ(TextShaper::ShapeCount(), shapes);
  EXPECT_GT(GlyphAtlas::RasterCount(), rasters);  // outlines are glyphs of their own, made once

  label.SetText("Something else");
  label.Draw(list);
  // New text costs exactly one shaping, which also proves that the counter would have noticed one
  // during the reveal.
  EXPECT_EQ(TextShaper::ShapeCount(), shapes + 1);
}

TEST_F(LabelTest, EffectLayersComposeAndResetCleanly) {
  Label& label = MakeLabel("ab");
  std::vector<Vertex> plain = Drawn(label);
  ASSERT_EQ(plain.size(), 8u);

  // A layer added here is separate from the label's own character effects, and both apply at once.
  // Offsets add up: (10, 0) from the layer and (0, 5) from the label move the glyph by (10, 5).
  CharacterEffects& wave = label.AddEffects();
  wave.SetOffset(0, {10, 0});
  label.SetCharacterOffset(0, {0, 5});
  std::vector<Vertex> moved = Drawn(label);
  for (int corner = 0; corner < 4; ++corner) {
    // A still glyph sits on whole pixels; a moved one goes exactly where it is moved.
    EXPECT_NEAR(moved[corner].position.x, plain[corner].position.x + 10, 0.5f);
    EXPECT_NEAR(moved[corner].position.y, plain[corner].position.y + 5, 0.5f);
  }
  EXPECT_EQ(moved[4].position, plain[4].position);  // the other character stays

  // Scales and colours multiply instead: 2 times 1.5 gives three times the width, and half-clear
  // white times opaque red gives red at half alpha.
  wave.SetScale(0, 2);
  label.SetCharacterScale(0, 1.5f);
  wave.SetColor(0, Color::White().WithAlpha(0.5f));
  label.SetCharacterColor(0, Color{1, 0, 0, 1});
  std::vector<Vertex> scaled = Drawn(label);
  float plainWidth = plain[2].position.x - plain[0].position.x;
  EXPECT_NEAR(scaled[2].position.x - scaled[0].position.x, plainWidth * 3, 1e-2f);
  EXPECT_EQ(scaled[0].color, (Color{1, 0, 0, 0.5f}));

  // The layer and the label's own effects are cleared by separate calls, and both are needed to
  // get back the plain vertices exactly.
  label.RemoveEffects(wave);
  label.ResetCharacterEffects();
  std::vector<Vertex> reset = Drawn(label);
  for (size_t index = 0; index < plain.size(); ++index) {
    EXPECT_EQ(reset[index].position, plain[index].position);
    EXPECT_EQ(reset[index].color, plain[index].color);
  }
}

TEST_F(LabelTest, BadCharacterIndicesAndSizesAreLoggedAndIgnored) {
  testing::LogCapture log;
  Label& label = MakeLabel("abc");
  label.SetCharacterOffset(7, {1, 1});
  label.SetFontSize(-3);
  label.SetFontSize(NAN);
  EXPECT_EQ(label.FontSize(), 40);
  // One error for each bad call: index 7 in a text of three characters, a negative size and a size
  // that is not a number. The label keeps its size of 40 and still draws three quads.
  EXPECT_EQ(log.Errors().size(), 3u);
  EXPECT_EQ(Drawn(label).size(), 12u);
}

TEST_F(LabelTest, RasterisesAtTheScaleItIsShownAtOnceTheScaleSettles) {
  Label& label = MakeLabel("Scaled");
  std::vector<Vertex> full = Drawn(label);
  label.GetNode().SetScale(0.5f);
  int rasters = GlyphAtlas::RasterCount();
  // The first draw at a new scale reuses the glyphs already in the atlas. Only a second draw at
  // the same scale counts as settled and rasterises again, so the two calls must stay separate and
  // in this order.
  std::vector<Vertex> moving = Drawn(label);
  EXPECT_EQ(GlyphAtlas::RasterCount(), rasters);  // the scale may still be animating
  std::vector<Vertex> settled = Drawn(label);
  EXPECT_GT(GlyphAtlas::RasterCount(), rasters);
  rasters = GlyphAtlas::RasterCount();
  ASSERT_EQ(settled.size(), full.size());
  for (size_t index = 0; index < settled.size(); ++index) {
    // Pixel for pixel: whole-pixel corners, and a texel a pixel.
    EXPECT_EQ(settled[index].position, glm::round(settled[index].position));
  }
  float fullWidth = full[2].position.x - full[0].position.x, halfWidth = settled[2].position.x - settled[0].position.x;
  // Quads have whole-pixel widths, so half the full width is not always reachable: 27 pixels would
  // halve to 13.5.
  EXPECT_NEAR(halfWidth, fullWidth / 2, 2);
  // Texture coordinates times the page size give texels: a quad 12 pixels wide must span 12 of
  // them, or the glyph would be resampled.
  EXPECT_NEAR(halfWidth, (settled[2].uv.x - settled[0].uv.x) * GlyphAtlas::PAGE_SIZE, 0.01f);
  Drawn(label);
  EXPECT_EQ(GlyphAtlas::RasterCount(), rasters);
}

TEST_F(LabelTest, MarksTheFrameOnlyWhenSomethingChanged) {
  Label& label = MakeLabel("Same");
  label.SetMaxVisibleCharacters(2);
  DrawList list;
  label.Draw(list);
  // TakeChanged clears the mark as it reads it. This call drops the marks left by making the
  // label, so the next one reports only the setters in between.
  SceneManager::Get().TakeChanged();

  // Each of these sets the value the label already has, including the font size of 40 from
  // MakeLabel and an offset and outline that were never set.
  label.SetText("Same");
  label.SetMaxVisibleCharacters(2);
  label.SetCharacterOffset(0, {0, 0});
  label.SetOutline({});
  label.SetFontSize(40);
  EXPECT_FALSE(SceneManager::Get().TakeChanged());

  label.SetMaxVisibleCharacters(3);
  EXPECT_TRUE(SceneManager::Get().TakeChanged());
  label.SetCharacterOffset(1, {0, 2});
  EXPECT_TRUE(SceneManager::Get().TakeChanged());
}

TEST_F(LabelTest, FontOverrideReplacesAndRestoresTheFamily) {
  Label& label = MakeLabel("Hello");
  float own = label.PreferredWidth();
  label.SetFontOverride("Noto Sans CJK SC");
  EXPECT_NE(label.PreferredWidth(), own);
  label.SetFontOverride(std::nullopt);
  // Exact equality is meant: the same text shaped with the same font gives the same width, so any
  // difference means the override lingers.
  EXPECT_EQ(label.PreferredWidth(), own);
}

TEST_F(LabelTest, PreferredSizeFollowsTheText) {
  Label& label = MakeLabel("Two words and then some more words to wrap");
  float width = label.PreferredWidth();
  // The extra unit keeps rounding from wrapping the last word. At half the width the text needs at
  // least two lines, which is more than one and a half times this height.
  float oneLine = label.PreferredHeight(width + 1);
  EXPECT_GT(label.PreferredHeight(width / 2), oneLine * 1.5f);
  label.SetText("Two");
  EXPECT_LT(label.PreferredWidth(), width / 4);
}

TEST_F(LabelTest, MarkupStylesAndInlineBoxesTakeTheirRoom) {
  Label& label = MakeLabel("<mspace=50>1</mspace><mspace=50>1</mspace>|<size=200%>B</size>b");
  EXPECT_EQ(label.PlainText(), "11|Bb");
  EXPECT_NEAR(label.CharacterBounds(0).width, 50, 0.01f);
  EXPECT_NEAR(label.CharacterBounds(1).x - label.CharacterBounds(0).x, 50, 0.01f);
  // At 200% the B is set at 80 beside a b at 40. The factor is 1.8 and not 2 because the two
  // letters differ in width.
  EXPECT_GT(label.CharacterBounds(3).width, 1.8f * label.CharacterBounds(4).width);

  // The last value is the width as a multiple of the height, so 2 makes a box twice as wide as
  // tall. No texture is needed, since the sprite is only measured and never drawn.
  InlineSprites::Register("wide", {nullptr, {0, 0, 1, 1}, 2});
  Label& sprite = MakeLabel("a<sprite name=\"wide\">b");
  Rect box = sprite.CharacterBounds(1), letter = sprite.CharacterBounds(0);
  EXPECT_EQ(sprite.CharacterCount(), 3);
  std::vector<CharacterQuad> quads = sprite.CharacterQuads(1);
  ASSERT_EQ(quads.size(), 1u);
  const CharacterQuad& quad = quads[0];
  float height = quad.corners[1].y - quad.corners[0].y;
  EXPECT_NEAR(height, letter.height, 0.5f);  // as tall as the line
  EXPECT_NEAR(quad.corners[2].x - quad.corners[0].x, 2 * height, 0.5f);
  EXPECT_NEAR(box.width, 2 * height, 0.5f);
  // The registry is shared beyond this test, so the name is taken out again.
  InlineSprites::Unregister("wide");
}

}  // namespace
}  // namespace lorimend
