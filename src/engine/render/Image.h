#pragma once
// A graphic that draws a sprite, or a plain colour without one, over its node's rectangle, tinted by its colour.
// Simple stretches the sprite (or a part of it, or fits it with its aspect kept); Sliced keeps the sprite's
// nine-slice border unstretched; Filled shows a share of it, wiped horizontally, vertically or round the centre,
// for meters and timers. An outline draws the image's silhouette around it in another colour.

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"

#include <memory>
#include <optional>
#include <vector>

namespace lorimend {

class Sprite;

class Image : public Graphic {
 public:
  // Canvas units per sprite unit, at which a sprite's pixels-per-unit means what it says.
  static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where a fill starts: Left or Right for horizontal, Bottom or Top for vertical, any of them for radial.
  enum class FillOrigin { Left, Right, Bottom, Top };

  struct Outline {
    Color color = Color::Black();
    // Canvas units.
    float width = 2;
    // A soft outline fades outwards; a hard one is solid to its edge.
    bool soft = false;
  };

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type GetType() const { return _type; }
  void SetType(Type type);

  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method);
  FillOrigin GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(FillOrigin origin);
  // Radial fills only.
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise);
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  // Sliced images only: whether the middle of the nine is drawn.
  bool FillCenter() const { return _fillCenter; }
  void SetFillCenter(bool fill);
  // Sliced images only: a larger value draws the border thinner.
  float PixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
  void SetPixelsPerUnitMultiplier(float multiplier);

  // Simple and filled images: fit the sprite inside the rectangle, centred, instead of stretching it.
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve);
  // Simple and filled images: the part of the sprite shown, in fractions of it (y up).
  const Rect& UvRect() const { return _uvRect; }
  void SetUvRect(const Rect& part);

  const std::optional<Outline>& GetOutline() const { return _outline; }
  void SetOutline(std::optional<Outline> outline);

  void Draw(DrawList& list) override;

 private:
  // Builds the shape in the node's own space; Draw places it in the world once for the image and once for each
  // copy of the outline.
  void BuildShape();
  void BuildSimple(const Rect& rect, const Rect& uvPart);
  void BuildSliced(const Rect& rect);
  void BuildFilled(const Rect& rect);
  void BuildRadial(const Rect& rect);
  void AddLocalQuad(const Rect& rect, const Rect& uvPart);
  Rect FittedRect() const;
  void Emit(DrawList& list, Vec2 offset, const Color& color);

  std::shared_ptr<Sprite> _sprite;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  FillOrigin _fillOrigin = FillOrigin::Bottom;
  bool _fillClockwise = true;
  float _fillAmount = 1;
  bool _fillCenter = true;
  float _pixelsPerUnitMultiplier = 1;
  bool _preserveAspect = false;
  Rect _uvRect{0, 0, 1, 1};
  std::optional<Outline> _outline;

  // Local positions with uv in fractions of the sprite; reused from frame to frame.
  std::vector<Vertex> _shape;
  std::vector<int> _indices;
  std::vector<Vertex> _world;
};

}  // namespace lorimend
