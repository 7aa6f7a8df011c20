#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/InlineSprites.h"
#include "engine/text/Label.h"
#include "testing/LogCapture.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace lorimend {
namespace {

constexpr int CARD_WIDTH = 1080, CARD_HEIGHT = 1920;
constexpr Color INK = Color::Rgb(0x14121F);
constexpr Color PAPER = Color::Rgb(0xF4EFE6);
constexpr Color ACCENT = Color::Rgb(0xFFB347);
constexpr float MARGIN = 56;

// A round warm sprite drawn in code, to stand inline in text.
std::shared_ptr<Texture> MakeSpriteTexture() {
  constexpr int SIZE = 64;
  std::vector<uint8_t> pixels(SIZE * SIZE * 4);
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      float dx = (x + 0.5f - SIZE / 2.f) / (SIZE / 2.f), dy = (y + 0.5f - SIZE / 2.f) / (SIZE / 2.f);
      float inside = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * SIZE / 2, 0.f, 1.f);
      uint8_t* pixel = &pixels[(y * SIZE + x) * 4];
      pixel[0] = 255;
      pixel[1] = static_cast<uint8_t>(120 + 100 * (1 - (dy + 1) / 2));
      pixel[2] = 40;
      pixel[3] = static_cast<uint8_t>(inside * 255);
    }
  }
  auto texture = Texture::Create(TextureFormat::Rgba, SIZE, SIZE);
  texture->UpdateRgba(pixels.data(), SIZE * 4);
  return texture;
}

// A label across the card, its top this far down.
Label& CardLine(Node& card, std::string_view text, float top, float height, float size) {
  Node& node = card.AddChild("line");
  node.SetAnchors({0, 1}, {1, 1});
  node.SetPivot({0.5f, 1});
  node.SetSizeDelta({-2 * MARGIN, height});
  node.SetAnchoredPosition({0, -top});
  Label& label = node.Add<Label>();
  label.SetFontSize(size);
  label.SetColor(PAPER);
  label.SetText(text);
  return label;
}

class LabelPictureTest : public ::testing::Test {
 protected:
  explicit LabelPictureTest(int width = CARD_WIDTH, int height = CARD_HEIGHT) : renderer(width, height) {}

  void SetUp() override {
    SceneManager::Get().SetScreenSize({static_cast<float>(renderer.Width()), static_cast<float>(renderer.Height())});
    SceneManager::Get().Register("card", [](Scene&) {});
    SceneManager::Get().LoadNow("card");
    InlineSprites::Register("sun", {MakeSpriteTexture(), {0, 0, 1, 1}, 1});
    card = &SceneManager::Get().Active()->Root();
  }
  void TearDown() override { InlineSprites::Unregister("sun"); }

  Label& Line(std::string_view text, float top, float height, float size = 44) {
    return CardLine(*card, text, top, height, size);
  }

  void Render(const std::string& name) {
    DrawList list;
    for (Label* label : SceneManager::Get().Active()->Root().FindAllInChildren<Label>()) label->Draw(list);
    renderer.Clear(INK);
    renderer.Draw(list);
    if (const char* folder = std::getenv("LORIMEND_SHOT_DIR")) renderer.SavePng(std::string(folder) + "/" + name);
  }

  // Whether some pixel in the card's rectangle (top left origin) is close to the colour.
  bool Shows(const Color& color, int x, int y, int width, int height) const {
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        Color pixel = renderer.Pixel(column, row);
        if (std::abs(pixel.r - color.r) + std::abs(pixel.g - color.g) + std::abs(pixel.b - color.b) < 0.1f) {
          return true;
        }
      }
    }
    return false;
  }

  bool ShowsColorfulPixel(int y, int height) const {
    for (int row = y; row < y + height; ++row) {
      for (int column = 0; column < renderer.Width(); ++column) {
        Color pixel = renderer.Pixel(column, row);
        if (std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) > 0.6f) return true;
      }
    }
    return false;
  }

  testing::SteppedFrames frames;
  testing::OffscreenRenderer renderer;
  Node* card = nullptr;  // where lines go, in canvas units
};

// The default window, half the canvas across: a 44-unit label is 22 pixels.
class HalfScalePictureTest : public LabelPictureTest {
 protected:
  HalfScalePictureTest() : LabelPictureTest(CARD_WIDTH / 2, CARD_HEIGHT / 2) {}

  void SetUp() override {
    LabelPictureTest::SetUp();
    Node& canvas = card->AddChild("canvas");
    canvas.Add<Canvas>().Fit();
    card = &canvas;
  }

  // Where the paper-coloured ink in a band of rows is centred across, in pixels.
  float InkCentre(int y, int height) const {
    float mass = 0, moment = 0;
    for (int row = y; row < y + height; ++row) {
      for (int column = 0; column < renderer.Width(); ++column) {
        float coverage = (renderer.Pixel(column, row).g - INK.g) / (PAPER.g - INK.g);
        mass += coverage;
        moment += coverage * (static_cast<float>(column) + 0.5f);
      }
    }
    return moment / mass;
  }
};

TEST_F(LabelPictureTest, TestCardShowsEveryScriptRevealOutlineAndShadow) {
  Label& title = Line("<b>Lorimend</b> <size=70%>type card</size>", 60, 90, 72);
  title.SetOutline({3, Color::Rgb(0x3A2B5C)});
  title.SetShadow({true, {5, -6}, 8, Color::Black().WithAlpha(0.7f)});
  Line(
      "The office affiliate <b>bold</b> <i>italic</i> <color=#FFB347>warm accent</color> <sprite name=\"sun\"> "
      "<size=56>big</size> <mspace=30>12:05</mspace>",
      190, 130);
  Line("Привет, мир! Съешь ещё этих булок. Γειά σου κόσμε! Ξεσκεπάζω", 340, 130);
  Label& arabic = Line("مرحبا بالعالم! لدينا 42 قصة مع Lorimend اليوم.", 490, 130);
  arabic.SetRightToLeft(true);
  Label& hebrew = Line("שָׁלוֹם עוֹלָם! יש לנו 3 פרקים חדשים ב-Lorimend.", 640, 130);
  hebrew.SetRightToLeft(true);
  Line("नमस्ते दुनिया! क्षत्रिय, श्रीमान, द्वार और कृपया।", 790, 130);
  Line("สวัสดีครับ ยินดีต้อนรับสู่เรื่องราวของเรา ภาษาไทยตัดคำได้ถูกต้อง", 940, 130);
  Line("你好，世界！今天的故事开始了。こんにちは、世界。안녕하세요", 1090, 130);
  Line("Emoji 👨‍👩‍👧 🇫🇷🇯🇵 👍🏽 ❤️ 🔥 and marks: é ñ ạ̈ Å", 1240, 130);

  Label& reveal = Line("Mid-reveal: the message types itself out, one character after another.", 1390, 130);
  reveal.SetOutline({2.5f, Color::Rgb(0x0A0912)});
  reveal.SetShadow({true, {0, -5}, 6, Color::Black().WithAlpha(0.8f)});
  int shown = reveal.CharacterCount() / 2;
  reveal.SetMaxVisibleCharacters(shown);
  for (int index = 0; index < shown; ++index) {
    reveal.SetCharacterOffset(index, {0, 8 * std::sin(static_cast<float>(index) * 0.6f)});
  }
  reveal.SetCharacterScale(shown - 1, 1.35f);
  reveal.SetCharacterColor(shown - 2, ACCENT);

  Label& fitted = Line("Shrunk to fit: this long sentence is made smaller until it fits its box.", 1560, 100, 60);
  fitted.SetAutoSize(true, 20, 60);
  Label& ellipsis = Line(
      "An ellipsis ends a text that is far too long for the two lines it has been given here, so the rest of it "
      "is never shown on the card at all.",
      1700, 110, 40);
  ellipsis.SetOverflow(TextOverflow::Ellipsis);

  Render("text-card.png");
  EXPECT_TRUE(Shows(PAPER, 0, 180, CARD_WIDTH, 1400));
  EXPECT_TRUE(Shows(PAPER * ACCENT, 0, 1390, CARD_WIDTH, 130));  // a character's colour multiplies the label's
  EXPECT_TRUE(Shows(Color::Rgb(0x3A2B5C), 0, 60, CARD_WIDTH, 100));
  EXPECT_TRUE(ShowsColorfulPixel(1240, 130));  // colour emoji keep their colours under a warm white label
  EXPECT_TRUE(fitted.Fits());

  // Every script half revealed, outlined and shadowed.
  for (Label* label : SceneManager::Get().Active()->Root().FindAllInChildren<Label>()) {
    label->SetOutline({3, Color::Rgb(0x5B3FA0)});
    label->SetShadow({true, {4, -6}, 6, Color::Black().WithAlpha(0.9f)});
    label->SetMaxVisibleCharacters(label->CharacterCount() / 2);
  }
  Render("text-card-reveal.png");
  EXPECT_TRUE(Shows(Color::Rgb(0x5B3FA0), 0, 480, CARD_WIDTH, 700));
}

TEST_F(LabelPictureTest, AFullAtlasStartsOverAndLabelsFindTheirGlyphsAgain) {
  // Two sets of large ideographs, each filling most of the atlas.
  auto ideographs = [](char32_t first) {
    std::string text;
    for (char32_t code = first; code < first + 150; ++code) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
  };
  Label& first = Line(ideographs(0x4E00), 0, CARD_HEIGHT, 150);
  auto picture = [&](Label& label) {
    DrawList list;
    label.Draw(list);
    renderer.Clear(INK);
    renderer.Draw(list);
    std::vector<Color> pixels;
    for (int y = 0; y < CARD_HEIGHT; y += 7) {
      for (int x = 0; x < CARD_WIDTH; x += 3) pixels.push_back(renderer.Pixel(x, y));
    }
    return pixels;
  };
  std::vector<Color> before = picture(first);
  int generation = GlyphAtlas::Get().Generation();

  testing::LogCapture log;
  Label& second = Line(ideographs(0x5E00), 0, CARD_HEIGHT, 150);
  DrawList list;
  second.Draw(list);
  EXPECT_GT(GlyphAtlas::Get().Generation(), generation);
  EXPECT_TRUE(log.Contains("starting over"));
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(picture(first), before);
}

TEST_F(HalfScalePictureTest, BodyTextCardAtTheDefaultWindow) {
  Line("Your privacy", 60, 90, 56).SetShadow({true, {0, -4}, 6, Color::Black().WithAlpha(0.7f)});
  Line(
      "We and our partners use cookies to keep the story going, remember your choices and show offers that suit "
      "you. All of it stays on this device until you allow more.",
      170, 300);
  Line("Accept all    Deny all    Manage", 480, 70);
  Line(
      "She looked back once, then ran for the last train. The platform was empty, the lamps were buzzing, and "
      "somewhere far behind her a door fell shut.",
      570, 260, 34);
  Label& outlined = Line("Accept all · Deny all · Illicit filly quill", 840, 70, 34);
  outlined.SetOutline({2.5f, Color::Rgb(0x5B3FA0)});
  outlined.SetShadow({true, {0, -4}, 5, Color::Black().WithAlpha(0.8f)});
  Render("text-card-half.png");
  EXPECT_TRUE(Shows(PAPER, 0, 85, renderer.Width(), 380));
  EXPECT_TRUE(Shows(Color::Rgb(0x5B3FA0), 0, 420, renderer.Width(), 35));
}

TEST_F(HalfScalePictureTest, RepeatedLettersKeepEvenSpacingAtSmallSizes) {
  struct Case {
    const char* text;
    float size;
  };
  constexpr float TOP = 100, HEIGHT = 100, HALF = 0.5f;
  // Two pens each up to an eighth of a pixel from their phase, and a little for the rasteriser; a whole-pixel pen
  // is up to a pixel out.
  constexpr float TOLERANCE = 0.3f;
  for (auto [text, size] : {Case{"llllllllll", 44}, {"llllllllll", 34}, {"iiiiiiiiii", 44}, {"tttttttttt", 40}}) {
    Label& label = Line(text, TOP, HEIGHT, size);
    // Each letter alone, the others drawn clear, so that neighbours' edges do not mix.
    CharacterEffects& solo = label.AddEffects();
    std::vector<float> centres;
    for (int letter = 0; letter < label.CharacterCount(); ++letter) {
      solo.Reset();
      for (int other = 0; other < label.CharacterCount(); ++other) {
        if (other != letter) solo.SetColor(other, Color::Clear());
      }
      Render("text-spacing.png");
      centres.push_back(InkCentre(static_cast<int>(TOP * HALF), static_cast<int>(HEIGHT * HALF)));
    }
    // Between the same letters the ink moves by the letter's advance, wherever between pixels its pen falls.
    float advance = (label.CharacterBounds(1).x - label.CharacterBounds(0).x) * HALF;
    for (size_t letter = 1; letter < centres.size(); ++letter) {
      EXPECT_NEAR(centres[letter] - centres[letter - 1], advance, TOLERANCE)
          << text << " at " << size << ", " << letter;
    }
    label.GetNode().Destroy();
    frames.Step();
  }
}

// The weight of a thin letter's stem, in pixels of ink across, at the default window and at the reference size. A
// stem is only as wide as the rasteriser drew it: a device that showed one of a glyph's columns twice would make
// "i", "l" and "t" heavier than their neighbours, most of all at the small size.
class StemWeightTest : public ::testing::Test {
 protected:
  static float StemWidth(int width, int height, const std::string& shot) {
    testing::SteppedFrames frames;
    testing::OffscreenRenderer renderer(width, height);
    SceneManager::Get().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    SceneManager::Get().Register("stems", [](Scene&) {});
    SceneManager::Get().LoadNow("stems");
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Add<Canvas>().Fit();
    CardLine(canvas, STEMS, STEMS_TOP, LINE_HEIGHT, SIZE);
    CardLine(canvas, "Illicit filly quill: thin letters read as evenly as their neighbours.", STEMS_TOP + LINE_HEIGHT,
             LINE_HEIGHT, SIZE);
    DrawList list;
    for (Label* label : canvas.FindAllInChildren<Label>()) label->Draw(list);
    renderer.Clear(INK);
    renderer.Draw(list);
    if (const char* folder = std::getenv("LORIMEND_SHOT_DIR")) renderer.SavePng(std::string(folder) + "/" + shot);

    // The ink of each row of the stems' band; the middle half of the inked rows is stem alone.
    const float scale = static_cast<float>(width) / CARD_WIDTH;
    const int top = static_cast<int>(STEMS_TOP * scale), bottom = static_cast<int>((STEMS_TOP + LINE_HEIGHT) * scale);
    std::vector<float> rows;
    for (int row = top; row < bottom; ++row) {
      float ink = 0;
      for (int column = 0; column < width; ++column) {
        ink += std::max(0.f, (renderer.Pixel(column, row).g - INK.g) / (PAPER.g - INK.g));
      }
      if (ink > INKED_ROW) rows.push_back(ink);
    }
    SceneManager::Get().UnloadAll();
    if (rows.size() < 4) return 0;
    float sum = 0;
    for (size_t row = rows.size() / 4; row < rows.size() * 3 / 4; ++row) sum += rows[row];
    return sum / static_cast<float>(rows.size() * 3 / 4 - rows.size() / 4) / static_cast<float>(STEMS.size());
  }

  static constexpr std::string_view STEMS = "llllllllllll";
  static constexpr float SIZE = 44;
  static constexpr float STEMS_TOP = 100;
  static constexpr float LINE_HEIGHT = 100;
  // A row with less ink than this is the stems' rounded ends or the space around them.
  static constexpr float INKED_ROW = 1;
};

TEST_F(StemWeightTest, ThinLettersKeepTheirWeightAtTheDefaultWindowAndTheReferenceSize) {
  const float small = StemWidth(CARD_WIDTH / 2, CARD_HEIGHT / 2, "text-weight-540.png");
  const float large = StemWidth(CARD_WIDTH, CARD_HEIGHT, "text-weight-1080.png");
  ASSERT_GT(small, 0);
  // Twice the size, twice the stem: nothing added to either.
  constexpr float SCALE_TOLERANCE = 0.1f;
  EXPECT_NEAR(large / small, 2, SCALE_TOLERANCE) << "stems of " << small << " and " << large << " pixels";
}

}  // namespace
}  // namespace lorimend
