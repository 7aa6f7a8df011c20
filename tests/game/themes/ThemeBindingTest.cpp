/*
 * Checks how a theme's text colours and sprites reach labels and images, and how those get their
 * own look back. A test activates a small theme package, binds targets to slots under an owner,
 * and compares colours and sprite pointers with the baselines it gave them. Text colours and tints
 * apply at once, while a sprite swap loads its picture over a few frames, so swap tests step
 * frames before looking. Releasing the owner, binding again and changing the theme are the events
 * that decide which bindings still count.
 */
#include "ThemeFixture.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/themes/ThemeBinder.h"
#include "game/themes/ThemeBinding.h"
#include "game/themes/ThemeImageBind.h"
#include "game/themes/ThemeSpriteApplier.h"
#include "game/themes/ThemeTextStyleApplier.h"
#include "testing/LogCapture.h"
#include "testing/OffscreenRenderer.h"

#include <cstdlib>
#include <filesystem>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr int RENDER_SIDE = 8;
constexpr int PICTURE_WIDTH = 64;  // quadrants.png
// Differs from the picture's width, so a swapped sprite can be told from a baseline by its size.
constexpr int REFERENCE_SIDE = 32;
// The two baseline colours match none that the themes name, so a themed colour can't be mistaken
// for an untouched one.
const Color INK = Color::Rgb(0x1B1530);
const Color PAPER = Color::Rgb(0xF4EDE4);

// Returns the picture's raw file bytes, ready to be written into a package. The test data
// environment variable must be set.
std::string Picture() {
  return testing::ReadFile(fs::path(std::getenv("LORIMEND_TEST_DATA")) / "render" / "quadrants.png");
}

// Text slots of every kind a theme can leave them in.
constexpr const char* TEXT_THEME = R"({"themeId":"t","textStyles":[
  {"slotKey":"DialogueText","hasColorOverride":true,"color":"#FF0000"},
  {"slotKey":"ActorName","hasColorOverride":true,"color":"#NOPE"},
  {"slotKey":"NarrationText","hasColorOverride":false,"color":"#00FF00"}]})";

// Sprite slots of every kind a theme can leave them in.
constexpr const char* SPRITE_THEME = R"({"themeId":"s","spriteSlots":[
  {"slotKey":"NpcDialogueBubble","mode":"SpriteSwap","spritePath":"art\\bubble.png","spriteHash":"1"},
  {"slotKey":"NpcThoughtBubble","mode":"SpriteSwap","spritePath":"art/missing.png"},
  {"slotKey":"PlayerDialogueBubble","mode":"ColorTint","color":"#00FF00"},
  {"slotKey":"PlayerThoughtBubble","mode":"ColorTint","color":"green"},
  {"slotKey":"NarrationBubbleBG","mode":"Sparkle","spritePath":"art/bubble.png"},
  {"slotKey":"StatsBg","mode":"SpriteSwap","spritePath":"../../../outside.png"},
  {"slotKey":"VideoMask","mode":"SpriteSwap","spritePath":"/art/bubble.png"},
  {"slotKey":"BackButton","mode":"SpriteSwap","spritePath":"\\art\\bubble.png"}]})";

class ThemeBindingTest : public testing::ThemeFixture {
 protected:
  // Loads an empty scene of its own, whose root then holds the labels and images.
  void SetUp() override {
    ThemeFixture::SetUp();
    SceneManager::Get().Register("themed", [](Scene&) {});
    SceneManager::Get().LoadNow("themed");
  }

  Node& Root() { return SceneManager::Get().Active()->Root(); }

  // The colour is set before any binding, which makes PAPER the baseline a release must return to.
  Label& MakeLabel(const char* name) {
    Label& label = Root().AddChild(name).Add<Label>();
    label.SetColor(PAPER);
    label.SetText(name);
    return label;
  }

  // Makes a new sprite on each call. Tests compare pointers, so two sprites made here count as
  // different even with equal contents.
  std::shared_ptr<Sprite> MakeSprite(Insets border = {}) {
    Sprite::Options options;
    options.border = border;
    return Sprite::FromBitmap(Bitmap(REFERENCE_SIDE, REFERENCE_SIDE), options);
  }

  Image& MakeImage(const char* name) {
    Image& image = Root().AddChild(name).Add<Image>();
    image.SetSprite(MakeSprite());
    image.SetColor(INK);
    return image;
  }

  // The package holds a single picture, so the slot that names art/missing.png has no file to
  // load.
  std::shared_ptr<const ThemeManifest> ActivateSprites() {
    return Activate("s", SPRITE_THEME, {{"art/bubble.png", Picture()}});
  }

  testing::OffscreenRenderer renderer{RENDER_SIDE, RENDER_SIDE};
  // Stands for a screen that owns bindings: they are made, refreshed and released under a pointer
  // to it.
  Object owner;
};

TEST_F(ThemeBindingTest, LabelsTakeTheirSlotsColourOrTheirBaseline) {
  ASSERT_NE(Activate("t", TEXT_THEME), nullptr);
  struct Case {
    const char* name;
    ThemeTextSlotKey slot;
    Color shown;
  };
  // Only a slot with its override flag set and a readable colour changes the label. The third slot
  // has a valid green but its flag is off, and the last is not in the theme at all.
  std::vector<Case> cases = {{"override", ThemeTextSlotKey::DialogueText, Color::Rgb(0xFF0000)},
                             {"unparsable", ThemeTextSlotKey::ActorName, PAPER},
                             {"noOverride", ThemeTextSlotKey::NarrationText, PAPER},
                             {"unnamed", ThemeTextSlotKey::StatTitle, PAPER}};
  for (const Case& c : cases) {
    Label& label = MakeLabel(c.name);
    ThemeBinding::For(&owner).Text(&label, c.slot, "en");
    EXPECT_EQ(label.GetColor(), c.shown) << c.name;
  }
}

TEST_F(ThemeBindingTest, BoundLabelsReturnToTheirBaselineWhenTheThemeGoesOrTheirOwnerReleasesThem) {
  Label& label = MakeLabel("dialogue");
  // Bound while no theme is active, so the label keeps its baseline until one arrives, and is then
  // recoloured without binding again.
  ThemeBinding::For(&owner).Text(&label, ThemeTextSlotKey::DialogueText, "en");
  EXPECT_EQ(label.GetColor(), PAPER);

  Activate("t", TEXT_THEME);
  EXPECT_EQ(label.GetColor(), Color::Rgb(0xFF0000));
  ThemeService::Clear();
  EXPECT_EQ(label.GetColor(), PAPER);

  // Activated once above, the theme can be applied again by its id alone.
  Apply("t");
  EXPECT_EQ(label.GetColor(), Color::Rgb(0xFF0000));
  ThemeBinding::Release(&owner);
  EXPECT_EQ(label.GetColor(), PAPER);

  // Released, the label is no longer the registry's: a theme change leaves it alone.
  label.SetColor(INK);
  ThemeService::Clear();
  Apply("t");
  EXPECT_EQ(label.GetColor(), INK);
}

TEST_F(ThemeBindingTest, BindingAgainReplacesTheOwnersBindings) {
  Label& first = MakeLabel("first");
  Label& second = MakeLabel("second");
  ThemeBinding::For(&owner).Text(&first, ThemeTextSlotKey::DialogueText, "en");
  // A second For with the same owner drops the earlier bindings, so the first label no longer
  // follows the theme although it was never released by name.
  ThemeBinding::For(&owner).Text(&second, ThemeTextSlotKey::DialogueText, "en");
  Activate("t", TEXT_THEME);
  EXPECT_EQ(first.GetColor(), PAPER);
  EXPECT_EQ(second.GetColor(), Color::Rgb(0xFF0000));

  // Releasing an owner that bound nothing has no effect, and a null owner binds nothing: the label
  // stays PAPER although the active theme colours that slot.
  Object stranger;
  ThemeBinding::Release(&stranger);
  ThemeBinding::For(nullptr).Text(&first, ThemeTextSlotKey::DialogueText, "en");
  EXPECT_EQ(first.GetColor(), PAPER);
}

TEST_F(ThemeBindingTest, ImagesSwapTintOrStayAsTheThemeSays) {
  struct Case {
    const char* name;
    ThemeSpriteSlotKey slot;
    bool swapped;
    Color color;
  };
  // Three slots reach the one picture by different spellings: with backslashes, with a leading
  // slash, and with both. A leading slash counts from the package's root, not the disk's. The
  // slots with a missing file, an unreadable colour or an unknown mode leave the image as it was.
  std::vector<Case> cases = {{"swap", ThemeSpriteSlotKey::NpcDialogueBubble, true, INK},
                             {"missingFile", ThemeSpriteSlotKey::NpcThoughtBubble, false, INK},
                             {"tint", ThemeSpriteSlotKey::PlayerDialogueBubble, false, Color::Rgb(0x00FF00)},
                             {"badTint", ThemeSpriteSlotKey::PlayerThoughtBubble, false, INK},
                             {"unknownMode", ThemeSpriteSlotKey::NarrationBubbleBG, false, INK},
                             {"unnamed", ThemeSpriteSlotKey::TopPanelBg, false, INK},
                             {"fromTheRoot", ThemeSpriteSlotKey::VideoMask, true, INK},
                             {"fromTheRootBackslashed", ThemeSpriteSlotKey::BackButton, true, INK}};
  ASSERT_NE(ActivateSprites(), nullptr);
  std::vector<Image*> images;
  std::vector<std::shared_ptr<Sprite>> baselines;
  // One binder serves all the images, because calling For again for each would replace the
  // bindings made before it.
  ThemeBinding::Binder binder = ThemeBinding::For(&owner);
  for (const Case& c : cases) {
    Image& image = MakeImage(c.name);
    images.push_back(&image);
    // Taken before the binding, which could already change the sprite.
    baselines.push_back(image.GetSprite());
    binder.Sprite(&image, c.slot);
  }
  frames.Step(3);  // a swap reads its picture and decodes it a frame later

  for (size_t index = 0; index < cases.size(); ++index) {
    const Case& c = cases[index];
    const auto& sprite = images[index]->GetSprite();
    ASSERT_NE(sprite, nullptr) << c.name;
    EXPECT_EQ(sprite != baselines[index], c.swapped) << c.name;
    if (c.swapped) EXPECT_EQ(sprite->PixelRect().width, PICTURE_WIDTH) << c.name;
    // A swap leaves the image's colour alone, and a tint leaves its sprite alone.
    EXPECT_EQ(images[index]->GetColor(), c.color) << c.name;
  }

  // One release restores both sprite and colour on all the images, including those the theme never
  // changed.
  ThemeBinding::Release(&owner);
  for (size_t index = 0; index < cases.size(); ++index) {
    EXPECT_EQ(images[index]->GetSprite(), baselines[index]) << cases[index].name;
    EXPECT_EQ(images[index]->GetColor(), INK) << cases[index].name;
  }
}

// An apply still loading its picture when its owner releases or binds again writes nothing. Each case swaps a path
// of its own: a picture already decoded would be shown at once.
TEST_F(ThemeBindingTest, ASupersededSpriteApplyWritesNothing) {
  ASSERT_NE(ActivateSprites(), nullptr);
  for (auto [release, slot] :
       {std::pair{true, ThemeSpriteSlotKey::NpcDialogueBubble}, std::pair{false, ThemeSpriteSlotKey::VideoMask}}) {
    SCOPED_TRACE(release);
    Image& image = MakeImage(release ? "released" : "rebound");
    std::shared_ptr<Sprite> baseline = image.GetSprite();
    ThemeBinding::For(&owner).Sprite(&image, slot);
    if (release) {
      ThemeBinding::Release(&owner);
    } else {
      // Asking for a binder is enough to supersede the pending load, even though nothing is bound
      // through it.
      ThemeBinding::For(&owner);
    }
    // As many frames as the swap test allows for a picture to appear, so a load that was not
    // called off would be seen.
    frames.Step(3);
    EXPECT_EQ(image.GetSprite(), baseline);
    ThemeBinding::Release(&owner);
  }
}

// The loaded sprite takes over the placement of the sprite it replaces, so the image doesn't shift
// or change scale. With no reference it gets the default options.
TEST_F(ThemeBindingTest, ASwappedPictureTakesItsReferencesPivotAndScale) {
  ASSERT_NE(ActivateSprites(), nullptr);
  Sprite::Options placed;
  placed.pivot = {0.25f, 0.75f};
  placed.pixelsPerUnit = 50;
  const Sprite::Options defaults;
  struct Case {
    ThemeSpriteSlotKey slot;
    std::shared_ptr<Sprite> reference;
    Vec2 pivot;
    float pixelsPerUnit;
  };
  // Two slots on two paths, so that neither answer comes from the other's cache entry.
  for (const Case& c : {Case{ThemeSpriteSlotKey::NpcDialogueBubble,
                             Sprite::FromBitmap(Bitmap(REFERENCE_SIDE, REFERENCE_SIDE), placed), placed.pivot, 50},
                        Case{ThemeSpriteSlotKey::VideoMask, nullptr, defaults.pivot, defaults.pixelsPerUnit}}) {
    SCOPED_TRACE(static_cast<int>(c.slot));
    // Empty when the active theme has no such slot, so it is checked before being dereferenced.
    auto slot = ThemeService::FindSpriteSlot(c.slot);
    ASSERT_TRUE(slot);
    auto sprite = Await(ThemeSpriteApplier::LoadSpriteAsync(*slot, c.reference));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Pivot(), c.pivot);
    EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), c.pixelsPerUnit);
  }
}

// A theme change re-applies what is bound, no more: a cleared theme swaps nothing back, a released image is its
// owner's again, and Refresh applies an owner's bindings anew.
TEST_F(ThemeBindingTest, ThemeChangesReachOnlyWhatIsStillBound) {
  ASSERT_NE(ActivateSprites(), nullptr);
  Image& swapped = MakeImage("swapped");
  Image& tinted = MakeImage("tinted");
  Image& released = MakeImage("released");
  Object other;
  ThemeBinding::For(&owner)
      .Sprite(&swapped, ThemeSpriteSlotKey::NpcDialogueBubble)
      .Sprite(&tinted, ThemeSpriteSlotKey::PlayerDialogueBubble);
  // Bound under another owner, so it can be released while the other two stay bound.
  ThemeBinding::For(&other).Sprite(&released, ThemeSpriteSlotKey::PlayerDialogueBubble);
  frames.Step(3);
  std::shared_ptr<Sprite> themed = swapped.GetSprite();
  ThemeBinding::Release(&other);
  EXPECT_EQ(released.GetColor(), INK);

  // Both images are recoloured by hand. Refresh must paint over the one still bound, while the
  // released one keeps PAPER through the refresh and the clear.
  tinted.SetColor(PAPER);
  released.SetColor(PAPER);
  ThemeBinding::Refresh(&owner);
  EXPECT_EQ(tinted.GetColor(), Color::Rgb(0x00FF00));

  // Unlike labels, which go back to their baseline when the theme is cleared, a swapped image
  // keeps its themed sprite until its owner releases it. The frames give a late change time to
  // show.
  ThemeService::Clear();
  frames.Step(3);
  EXPECT_EQ(swapped.GetSprite(), themed);
  EXPECT_EQ(released.GetColor(), PAPER);
  ThemeBinding::Release(&owner);
}

TEST_F(ThemeBindingTest, ASpritePathThatLeavesThePackageIsRefused) {
  // Real pictures lie outside the package at two levels, so the unchanged sprite alone is not
  // taken as proof of a refusal: the log line tells it from a file that could not be found.
  testing::WriteFile(data.Path() / "outside.png", Picture());
  testing::WriteFile(data.Path() / "persistent" / "outside.png", Picture());
  ASSERT_NE(ActivateSprites(), nullptr);
  testing::LogCapture log;
  Image& image = MakeImage("stats");
  std::shared_ptr<Sprite> baseline = image.GetSprite();
  ThemeBinding::For(&owner).Sprite(&image, ThemeSpriteSlotKey::StatsBg);
  frames.Step(3);
  EXPECT_EQ(image.GetSprite(), baseline);
  EXPECT_TRUE(log.Contains("refused sprite path"));
}

// The first two loads pass different borderless references and get the very same sprite, so the
// identity of the reference plays no part in the cache. A border of 8 on each side gives a
// separate sprite, since the border is part of the sprite itself.
TEST_F(ThemeBindingTest, PicturesAreCachedByFileAndBorder) {
  ASSERT_NE(ActivateSprites(), nullptr);
  auto slot = ThemeService::FindSpriteSlot(ThemeSpriteSlotKey::NpcDialogueBubble);
  ASSERT_TRUE(slot);
  auto plain = Await(ThemeSpriteApplier::LoadSpriteAsync(*slot, MakeSprite()));
  auto plainAgain = Await(ThemeSpriteApplier::LoadSpriteAsync(*slot, MakeSprite()));
  auto bordered = Await(ThemeSpriteApplier::LoadSpriteAsync(*slot, MakeSprite({8, 8, 8, 8})));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(bordered, nullptr);
  EXPECT_EQ(plain, plainAgain);
  EXPECT_NE(plain, bordered);
  EXPECT_EQ(bordered->Border(), (Insets{8, 8, 8, 8}));
}

TEST_F(ThemeBindingTest, RestoringWithoutABaselineShowsTheFallback) {
  Image& image = MakeImage("never");
  std::shared_ptr<Sprite> fallback = MakeSprite();
  // This image never had a theme applied, so no baseline was recorded for it, and the fallback
  // given with the target replaces the sprite it shows.
  ThemeSpriteApplier::RestoreTargets({{image, ThemeSpriteSlotKey::StatsBg, fallback}});
  EXPECT_EQ(image.GetSprite(), fallback);
}

TEST_F(ThemeBindingTest, ABinderWaitsForTheNextThemeChangeWhenToldNotToApplyAtStart) {
  ASSERT_NE(ActivateSprites(), nullptr);
  Image& eager = MakeImage("eager");
  Image& patient = MakeImage("patient");
  // Both binders sit on inactive nodes until their slots and the start flag are set, so neither
  // starts half configured.
  auto& eagerBinder = Root().AddChild("eagerBinder", false).Add<ThemeBinder>();
  eagerBinder.slots = {{ThemeSpriteSlotKey::PlayerDialogueBubble, eager, nullptr}};
  auto& patientBinder = Root().AddChild("patientBinder", false).Add<ThemeBinder>();
  patientBinder.applyOnStart = false;
  patientBinder.slots = {{ThemeSpriteSlotKey::PlayerDialogueBubble, patient, nullptr}};
  eagerBinder.GetNode().SetActive(true);
  patientBinder.GetNode().SetActive(true);
  frames.Step(2);
  EXPECT_EQ(eager.GetColor(), Color::Rgb(0x00FF00));
  // The theme was active all along, yet the patient binder has not touched its image. It still
  // listens, and the clear and apply that follow reach it.
  EXPECT_EQ(patient.GetColor(), INK);

  ThemeService::Clear();
  Apply("s");
  EXPECT_EQ(patient.GetColor(), Color::Rgb(0x00FF00));
}

TEST_F(ThemeBindingTest, AnImageBindHoldsItsSlotWhileEnabled) {
  ASSERT_NE(ActivateSprites(), nullptr);
  Node& node = Root().AddChild("bubble", false);
  Image& image = node.Add<Image>();
  image.SetColor(INK);
  node.Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::PlayerDialogueBubble;
  node.SetActive(true);
  frames.Step();
  EXPECT_EQ(image.GetColor(), Color::Rgb(0x00FF00));
  // Switching the node off gives the baseline colour back at once, with no frame stepped and no
  // explicit release.
  node.SetActive(false);
  EXPECT_EQ(image.GetColor(), INK);
}

}  // namespace
}  // namespace lorimend
