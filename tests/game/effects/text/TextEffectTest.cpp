/*
 * Follows a text effect from its settings to the material its label ends up with and the outline
 * or shadow that is drawn. Labels whose settings match hold one pooled, counted material, and the
 * pool destroys it when the last holder gives it back; with no effect a label shows its font's
 * material. Settings are written before the node is activated, because activation is what runs the
 * set-up. The pool and the font assets are reached through static calls, so tests that alter a
 * font use a family name of their own.
 */
#include "game/effects/text/TextEffect.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/text/EffectMaterial.h"
#include "game/effects/text/TextEffectMaterial.h"
#include "game/effects/text/TextFontAsset.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

// The default font's distance field: point size 90, padding 9; a label at 45 units makes a = 90 / 45 / 9.
constexpr float LABEL_SIZE = 45;
// This comes to 0.222 a unit: a width of 2 is written as 0.444, and the whole padding, written as
// 1, is 4.5 label units.
constexpr float A = TextFontAsset::DEFAULT_POINT_SIZE / LABEL_SIZE / TextFontAsset::DEFAULT_ATLAS_PADDING;
constexpr float NEAR = 1e-4f;

class TextEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("text", [](Scene&) {});
    SceneManager::Get().LoadNow("text");
    canvas = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
  }
  // Unloading ends the effects, which lets them give their pooled materials back before another
  // test counts the pool.
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  // A label with an effect that is not yet awake.
  TextEffect& MakeLabel(const std::string& name) {
    Node& node = canvas->AddChild(name, false);
    node.Place({0.5f, 0.5f}, {400, 80});
    auto& label = node.Add<Label>();
    label.SetText("Mira");
    label.SetFontSize(LABEL_SIZE);
    return node.Add<TextEffect>();
  }
  // Meant for an effect that is still inactive, since the fields are read when it is set up. Two
  // effects given the same colour here end up with the same look.
  static TextEffect& Outlined(TextEffect& effect, const Color& color) {
    effect.outline = true;
    effect.outlineColor = color;
    effect.outlineWidth = 2;
    return effect;
  }
  static int Shader() { return TextFontAsset::ForFamily("")->material->ShaderId(); }
  static const std::shared_ptr<EffectMaterial>& FontMaterial() { return TextFontAsset::ForFamily("")->material; }

  testing::SteppedFrames frames;
  Node* canvas = nullptr;
};

TEST_F(TextEffectTest, LabelsOfOneLookShareAMaterialThatGoesWithItsLastHolder) {
  TextEffect& first = Outlined(MakeLabel("first"), Color::Black());
  TextEffect& second = Outlined(MakeLabel("second"), Color::Black());
  first.GetNode().SetActive(true);
  second.GetNode().SetActive(true);
  // Held as a shared pointer so that the object can still be asked whether it was destroyed after
  // the pool has let it go.
  std::shared_ptr<EffectMaterial> shared = first.SharedMaterial();
  ASSERT_NE(shared, FontMaterial());
  EXPECT_EQ(second.SharedMaterial(), shared);
  ASSERT_EQ(first.EffectMaterials().size(), 1u);
  EXPECT_EQ(first.EffectMaterials()[0]->RefCount(), 2);
  EXPECT_NEAR(first.Text()->Outline().width, 2, NEAR);
  EXPECT_EQ(TextEffectMaterial::PooledCount(Shader()), 1u);

  // The first holder leaves: its label falls back to the font's material with no outline, while
  // the material lives on for the second and its count drops from 2 to 1.
  first.GetNode().SetActive(false);
  EXPECT_EQ(first.SharedMaterial(), FontMaterial());
  EXPECT_EQ(first.Text()->Outline().width, 0);
  EXPECT_FALSE(shared->IsDestroyed());
  EXPECT_EQ(second.EffectMaterials()[0]->RefCount(), 1);

  second.GetNode().SetActive(false);
  EXPECT_TRUE(shared->IsDestroyed());
  EXPECT_EQ(TextEffectMaterial::PooledCount(Shader()), 0u);
  EXPECT_FALSE(TextEffectMaterial::HasReferenceMaterial(Shader()));
  // The font's own material is never the pool's to destroy.
  EXPECT_FALSE(FontMaterial()->IsDestroyed());
}

TEST_F(TextEffectTest, DifferentSettingsMakeDifferentMaterials) {
  TextEffect& dark = Outlined(MakeLabel("dark"), Color::Black());
  TextEffect& warm = Outlined(MakeLabel("warm"), Color::Rgb(0xFF8A4C));
  dark.GetNode().SetActive(true);
  warm.GetNode().SetActive(true);
  EXPECT_NE(dark.SharedMaterial(), warm.SharedMaterial());
  EXPECT_EQ(TextEffectMaterial::PooledCount(Shader()), 2u);
  EXPECT_EQ(warm.Text()->Outline().color, Color::Rgb(0xFF8A4C));
  EXPECT_FALSE(warm.SharedMaterial()->IsKeywordEnabled(TextEffect::USE_VERTEX_COLOR));

  // It has the same black outline as the first label, so only the vertex colour keyword sets the
  // two apart. The keywords must be part of what tells pooled materials from each other.
  TextEffect& tinted = Outlined(MakeLabel("tinted"), Color::Black());
  tinted.useVertexColor = true;
  tinted.GetNode().SetActive(true);
  EXPECT_NE(tinted.SharedMaterial(), dark.SharedMaterial());
  EXPECT_TRUE(tinted.SharedMaterial()->IsKeywordEnabled(TextEffect::USE_VERTEX_COLOR));
}

TEST_F(TextEffectTest, SettingUpByHandSwitchesTheEffectOffAndOn) {
  TextEffect& effect = Outlined(MakeLabel("manual"), Color::Black());
  effect.GetNode().SetActive(true);
  // This is the only holder, so switching off by hand also empties the pool. Switching on again
  // has to build the material anew.
  effect.SetupEffect(false);
  EXPECT_EQ(effect.SharedMaterial(), FontMaterial());
  EXPECT_EQ(effect.Text()->Outline().width, 0);
  EXPECT_EQ(TextEffectMaterial::PooledCount(Shader()), 0u);
  effect.SetupEffect(true);
  EXPECT_NE(effect.SharedMaterial(), FontMaterial());
  EXPECT_NEAR(effect.Text()->Outline().width, 2, NEAR);
  EXPECT_EQ(TextEffectMaterial::PooledCount(Shader()), 1u);
}

// A font that lost its material leaves no pooled material named as the label's after that was given back.
TEST_F(TextEffectTest, AFontWithoutAMaterialNamesNoReleasedOne) {
  TextEffect& effect = Outlined(MakeLabel("bare"), Color::Black());
  // A family of its own keeps the loss of the material away from the default font that other tests
  // use.
  effect.Text()->SetFontFamily("Materialless");
  effect.GetNode().SetActive(true);
  std::shared_ptr<EffectMaterial> pooled = effect.SharedMaterial();
  ASSERT_TRUE(pooled);
  TextFontAsset::ForFamily("Materialless")->material = nullptr;
  // Setting up again gives the old material back first and only then finds the font without one.
  // The label must end with none rather than go on naming the destroyed material.
  effect.SetupEffect(true);
  EXPECT_TRUE(pooled->IsDestroyed());
  EXPECT_EQ(effect.SharedMaterial(), nullptr);
}

TEST_F(TextEffectTest, WidthsAndTheShadowAreWrittenAsClampedFractionsOfThePadding) {
  struct Case {
    float angle, distance, expectedX, expectedY;
  };
  const float d = 2 * A;
  // A distance past the padding is written as the whole padding.
  for (auto [angle, distance, x, y] :
       {Case{0, 2, -d, 0}, Case{90, 2, 0, -d}, Case{180, 2, d, 0}, Case{180, 2 / A, 1, 0}}) {
    SCOPED_TRACE(distance);
    SCOPED_TRACE(angle);
    // Angle and distance both go into the name because two cases share the angle of 180. The last
    // distance, 2 / A, is 9 units and would be written as 2, so it is cut to 1.
    TextEffect& effect = MakeLabel("shadow" + std::to_string(static_cast<int>(angle)) + "-" +
                                   std::to_string(static_cast<int>(distance)));
    effect.underlay = true;
    effect.shadowAngle = angle;
    effect.shadowDis = distance;
    effect.shadowBlur = 1;
    effect.GetNode().SetActive(true);
    EXPECT_NEAR(effect.UnderlayOffsetXWritten(), x, NEAR);
    EXPECT_NEAR(effect.UnderlayOffsetYWritten(), y, NEAR);
    EXPECT_NEAR(effect.UnderlaySoftnessWritten(), A, NEAR);
    // Drawn in the label's own units: two units away, y up.
    const TextShadow& shadow = effect.Text()->Shadow();
    EXPECT_TRUE(shadow.enabled);
    // Dividing by A turns the written fraction back into label units: -0.444 gives -2, and the
    // clamped 1 gives 4.5 and not the 9 that was asked for.
    EXPECT_NEAR(shadow.offset.x, x / A, 1e-3f);
    EXPECT_NEAR(shadow.offset.y, y / A, 1e-3f);
  }

  TextEffect& wide = Outlined(MakeLabel("wide"), Color::Black());
  // Ten units would be written as 2.22 and are cut to 1. The second width of 2 stays within the
  // range and is drawn unchanged, so the two widths are clamped separately.
  wide.outlineWidth = 10;
  wide.outline2 = true;
  wide.outlineWidth2 = 2;
  wide.GetNode().SetActive(true);
  EXPECT_FLOAT_EQ(wide.OutlineWidthWritten(), 1);
  EXPECT_NEAR(wide.OutlineWidth2Written(), 2 * A, NEAR);
  EXPECT_NEAR(wide.Text()->SecondOutline().width, 2, 1e-3f);
}

TEST_F(TextEffectTest, ASecondOutlineWithoutTheFirstIsSwitchedOff) {
  TextEffect& effect = MakeLabel("ring");
  effect.outline2 = true;
  effect.outlineWidth2 = 3;
  effect.GetNode().SetActive(true);
  // The set-up clears the component's own setting and not just the keyword, so anyone reading the
  // field later sees that the ring is off.
  EXPECT_FALSE(effect.outline2);
  EXPECT_FALSE(effect.SharedMaterial()->IsKeywordEnabled(TextEffect::OUTLINE_ON_2));
  EXPECT_EQ(effect.Text()->Outline().width, 0);
  EXPECT_EQ(effect.Text()->SecondOutline().width, 0);
}

TEST_F(TextEffectTest, AnInactiveLabelKeepsItsFontMaterialUntilItCanShowTheEffect) {
  TextEffect& effect = Outlined(MakeLabel("hidden"), Color::Black());
  Label& label = *effect.Text();
  // The node becomes active while its label does not, so the effect wakes but has nothing to show
  // it on and must take nothing from the pool.
  label.SetEnabled(false);
  effect.GetNode().SetActive(true);
  EXPECT_EQ(effect.SharedMaterial(), FontMaterial());
  EXPECT_TRUE(effect.EffectMaterials().empty());
  label.SetEnabled(true);
  // Switching the effect off and on runs its set-up again, this time with the label enabled.
  effect.SetEnabled(false);
  effect.SetEnabled(true);
  EXPECT_NE(effect.SharedMaterial(), FontMaterial());
  EXPECT_NEAR(label.Outline().width, 2, NEAR);
}

TEST_F(TextEffectTest, TheDelayedSetUpLeavesADisabledEffectAlone) {
  TextEffect& effect = Outlined(MakeLabel("brief"), Color::Black());
  effect.GetNode().SetActive(true);
  // A single frame lets the component start, and it is then disabled before waiting out twice the
  // delay. A set-up that ignored the disabled state would take a material that no later disable
  // gives back.
  frames.Step();
  effect.SetEnabled(false);
  frames.StepSeconds(TextEffect::RESETUP_DELAY * 2);
  EXPECT_EQ(effect.SharedMaterial(), FontMaterial());
  EXPECT_TRUE(effect.EffectMaterials().empty());
  EXPECT_EQ(effect.Text()->Outline().width, 0);
  EXPECT_EQ(TextEffectMaterial::PooledCount(Shader()), 0u);
}

TEST_F(TextEffectTest, NoLabelAZeroPointSizeOrAZeroPaddingShowsNoEffect) {
  Node& bare = canvas->AddChild("bare", false);
  // With no Label on the node there is no font to start from, so the shared material stays null
  // through both the first and the delayed set-up.
  auto& without = bare.Add<TextEffect>();
  without.outline = true;
  bare.SetActive(true);
  frames.StepSeconds(TextEffect::RESETUP_DELAY * 2);
  EXPECT_EQ(without.SharedMaterial(), nullptr);

  // Both numbers enter the factor that turns label units into fractions, point size / font size /
  // padding. Zero padding would divide by zero, and a zero point size would make the factor zero,
  // which cannot be turned back into units.
  TextFontAsset::ForFamily("Unpadded")->atlasPadding = 0;
  TextFontAsset::ForFamily("Unsized")->pointSize = 0;
  for (const char* family : {"Unpadded", "Unsized"}) {
    SCOPED_TRACE(family);
    TextEffect& effect = Outlined(MakeLabel(family), Color::Black());
    effect.Text()->SetFontFamily(family);
    effect.GetNode().SetActive(true);
    frames.StepSeconds(TextEffect::RESETUP_DELAY * 2);
    EXPECT_TRUE(effect.EffectMaterials().empty());
    EXPECT_EQ(effect.Text()->Outline().width, 0);
  }
}

TEST_F(TextEffectTest, APooledMaterialDestroyedWhileListedIsMadeAgain) {
  EffectMaterial font("Font", std::string(EffectMaterial::TEXT_SHADER));
  // The callback gives the material its look. Using the same one for both loads makes them ask for
  // the same pooled entry.
  auto setWarm = [](EffectMaterial& mat) { mat.EnableKeyword(TextEffect::OUTLINE_ON); };
  auto held = TextEffectMaterial::LoadEffectMaterial(font, setWarm);
  // Destroyed behind the pool's back while the entry is still listed. The next load keeps the
  // entry and its count, now 2, but fills it with a live material, so the earlier holder gets the
  // new one too.
  held->Material()->Destroy();
  auto again = TextEffectMaterial::LoadEffectMaterial(font, setWarm);
  EXPECT_EQ(again, held);
  EXPECT_FALSE(again->Material()->IsDestroyed());
  EXPECT_EQ(again->RefCount(), 2);
  // Both names point at one entry, so two releases match the two loads and bring the count to
  // zero.
  TextEffectMaterial::ReleaseEffectMaterial(held);
  TextEffectMaterial::ReleaseEffectMaterial(again);
  EXPECT_EQ(TextEffectMaterial::PooledCount(font.ShaderId()), 0u);
  // Giving back more than was taken leaves a later holder's count alone.
  auto later = TextEffectMaterial::LoadEffectMaterial(font, setWarm);
  // The old entry has already been given back in full. This release must go by the entry and not
  // by the look, or it would take away the only hold on the new material.
  TextEffectMaterial::ReleaseEffectMaterial(held);
  EXPECT_EQ(later->RefCount(), 1);
  EXPECT_FALSE(later->Material()->IsDestroyed());
}

}  // namespace
}  // namespace lorimend
