/*
 * Turns an image's settings into triangles in two stages. Draw first has BuildShape fill _shape
 * and _indices with positions in the node's space and uv as fractions of the sprite; Emit then
 * moves, tints and hands over that one shape, for each outline copy and last for the image itself.
 * The shape is rebuilt on each Draw, so a setter only stores its value and calls SetDirty. Emit
 * reads whatever BuildShape left behind, so it must run after it.
 */
#include "engine/render/Image.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace lorimend {
namespace {

constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;

// The directions outline copies are drawn in: the four sides and the four diagonals.
constexpr std::array<Vec2, 8> OUTLINE_DIRECTIONS = {Vec2{1, 0},
                                                    Vec2{-1, 0},
                                                    Vec2{0, 1},
                                                    Vec2{0, -1},
                                                    Vec2{0.7071f, 0.7071f},
                                                    Vec2{-0.7071f, 0.7071f},
                                                    Vec2{0.7071f, -0.7071f},
                                                    Vec2{-0.7071f, -0.7071f}};
// A soft outline is an inner ring at full strength and an outer one that fades.
constexpr float SOFT_INNER_REACH = 0.5f;
constexpr float SOFT_INNER_ALPHA = 0.5f;
constexpr float SOFT_OUTER_ALPHA = 0.25f;

// Angles are in radians, counter-clockwise from the right with y up. Bottom leaves the switch for
// the last return, a quarter turn below zero.
float StartAngle(Image::FillOrigin origin) {
  switch (origin) {
    case Image::FillOrigin::Right:
      return 0;
    case Image::FillOrigin::Top:
      return TWO_PI / 4;
    case Image::FillOrigin::Left:
      return TWO_PI / 2;
    case Image::FillOrigin::Bottom:
      break;
  }
  return -TWO_PI / 4;
}

// Where a ray from the centre of the unit square meets its edge, in fractions of the square.
Vec2 EdgePoint(float angle) {
  // The longer component of the direction is stretched to half a side, which lands the point on
  // the edge. At 45 degrees both components are 0.707, the reach is 0.707 and the point is the
  // corner (1, 1); at 0 degrees it is (1, 0.5). Sine and cosine are never both zero, so the
  // division holds.
  Vec2 direction{std::cos(angle), std::sin(angle)};
  float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
  return Vec2{0.5f, 0.5f} + direction * reach;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == _sprite) return;
  _sprite = std::move(sprite);
  SetDirty();
}

void Image::SetType(Type type) {
  if (type == _type) return;
  _type = type;
  SetDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == _fillMethod) return;
  _fillMethod = method;
  SetDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
  if (origin == _fillOrigin) return;
  _fillOrigin = origin;
  SetDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == _fillClockwise) return;
  _fillClockwise = clockwise;
  SetDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so asking for 1.5 on an image that is already full changes
  // nothing and marks no frame.
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount == _fillAmount) return;
  _fillAmount = amount;
  SetDirty();
}

void Image::SetFillCenter(bool fill) {
  if (fill == _fillCenter) return;
  _fillCenter = fill;
  SetDirty();
}

void Image::SetPixelsPerUnitMultiplier(float multiplier) {
  // The floor keeps the multiplier above zero, because BuildSliced divides by it.
  multiplier = std::max(multiplier, 0.01f);
  if (multiplier == _pixelsPerUnitMultiplier) return;
  _pixelsPerUnitMultiplier = multiplier;
  SetDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  if (preserve == _preserveAspect) return;
  _preserveAspect = preserve;
  SetDirty();
}

void Image::SetUvRect(const Rect& part) {
  if (part == _uvRect) return;
  _uvRect = part;
  SetDirty();
}

// Outlines are not compared, so setting an equal one still calls SetDirty.
void Image::SetOutline(std::optional<Outline> outline) {
  _outline = outline;
  SetDirty();
}

void Image::Draw(DrawList& list) {
  BuildShape();
  // No shape, as with an empty rectangle or a fill of zero, means no outline either.
  if (_indices.empty()) return;
  if (_outline && _outline->width > 0) {
    // The outline fades with the image: an outline alpha of 0.8 on an image at 0.5 is drawn at
    // 0.4.
    Color color = _outline->color.WithAlpha(_outline->color.a * GetColor().a);
    for (Vec2 direction : OUTLINE_DIRECTIONS) {
      if (_outline->soft) {
        // With a width of 4 the inner ring lies 2 units out and the outer one 4. Copies overlap
        // and blend, so the outline is denser near the image than these alphas suggest.
        Emit(list, direction * (_outline->width * SOFT_INNER_REACH), color.WithAlpha(color.a * SOFT_INNER_ALPHA));
        Emit(list, direction * _outline->width, color.WithAlpha(color.a * SOFT_OUTER_ALPHA));
      } else {
        Emit(list, direction * _outline->width, color);
      }
    }
  }
  // Drawn after the outline copies, so that the image lies on top of them.
  Emit(list, {0, 0}, GetColor());
}

void Image::BuildShape() {
  _shape.clear();
  _indices.clear();
  Rect rect = GetNode().LocalRect();
  if (rect.Empty()) return;
  bool sliceable = _sprite && _sprite->HasBorder();
  switch (_type) {
    case Type::Sliced:
      if (sliceable) {
        BuildSliced(rect);
        return;
      }
      // Without a border there is nothing to keep unstretched, so the whole sprite is stretched
      // over the rectangle; _uvRect plays no part in sliced images.
      BuildSimple(rect, {0, 0, 1, 1});
      return;
    case Type::Filled:
      BuildFilled(FittedRect());
      return;
    case Type::Simple:
      break;
  }
  BuildSimple(FittedRect(), _uvRect);
}

// Divides by the rectangle's height, which relies on BuildShape having turned away an empty
// rectangle first.
Rect Image::FittedRect() const {
  Rect rect = GetNode().LocalRect();
  if (!_preserveAspect || !_sprite) return rect;
  const Rect& pixels = _sprite->PixelRect();
  // The aspect is that of the part shown, not of the whole sprite. A 200 by 100 part has aspect 2;
  // in a 100 by 100 rectangle it is limited by width, becomes 100 by 50 and is centred 25 units
  // up.
  float aspect = pixels.width * _uvRect.width / std::max(pixels.height * _uvRect.height, 1e-6f);
  Vec2 size = rect.width / rect.height > aspect ? Vec2{rect.height * aspect, rect.height}
                                                : Vec2{rect.width, rect.width / aspect};
  Vec2 center = rect.Center();
  return {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
}

void Image::AddLocalQuad(const Rect& rect, const Rect& uvPart) {
  if (rect.Empty()) return;
  // Indices count from the start of the whole shape, so each quad offsets its own by the vertices
  // already there. The corners run bottom left, top left, top right, bottom right, and the two
  // triangles share the diagonal from the first to the third.
  int base = static_cast<int>(_shape.size());
  _shape.push_back({{rect.x, rect.y}, {uvPart.x, uvPart.y}, {}});
  _shape.push_back({{rect.x, rect.y + rect.height}, {uvPart.x, uvPart.y + uvPart.height}, {}});
  _shape.push_back(
      {{rect.x + rect.width, rect.y + rect.height}, {uvPart.x + uvPart.width, uvPart.y + uvPart.height}, {}});
  _shape.push_back({{rect.x + rect.width, rect.y}, {uvPart.x + uvPart.width, uvPart.y}, {}});
  for (int index : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + index);
}

void Image::BuildSimple(const Rect& rect, const Rect& uvPart) { AddLocalQuad(rect, uvPart); }

void Image::BuildSliced(const Rect& rect) {
  const Rect& pixels = _sprite->PixelRect();
  const Insets& border = _sprite->Border();
  // Converts border pixels to canvas units. At 200 pixels per unit and a multiplier of 1 a pixel
  // is 0.5 units, so a 20 pixel border is 10 units wide; a multiplier of 2 makes it 5.
  float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / _sprite->PixelsPerUnit() / _pixelsPerUnitMultiplier;
  float left = border.left * unitsPerPixel, right = border.right * unitsPerPixel;
  float bottom = border.bottom * unitsPerPixel, top = border.top * unitsPerPixel;
  // A rectangle smaller than its borders shrinks them alike, so the corners still meet.
  if (left + right > rect.width) {
    // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, keeping their proportion.
    float shrink = rect.width / (left + right);
    left *= shrink;
    right *= shrink;
  }
  if (bottom + top > rect.height) {
    float shrink = rect.height / (bottom + top);
    bottom *= shrink;
    top *= shrink;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  // Taken from the border in pixels, not from the shrunken sizes, so a squeezed corner still shows
  // all of its artwork.
  const float us[4] = {0, border.left / pixels.width, 1 - border.right / pixels.width, 1};
  const float vs[4] = {0, border.bottom / pixels.height, 1 - border.top / pixels.height, 1};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (row == 1 && column == 1 && !_fillCenter) continue;
      AddLocalQuad({xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                   {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]});
    }
  }
}

void Image::BuildFilled(const Rect& rect) {
  if (_fillAmount <= 0) return;
  // A full circle skips the wedge: it falls through with the whole part and becomes a plain quad.
  if (_fillMethod == FillMethod::Radial360 && _fillAmount < 1) {
    BuildRadial(rect);
    return;
  }
  float amount = _fillAmount;
  Rect part{0, 0, 1, 1};
  if (_fillMethod == FillMethod::Horizontal) {
    part.width = amount;
    if (_fillOrigin == FillOrigin::Right) part.x = 1 - amount;
  } else if (_fillMethod == FillMethod::Vertical) {
    part.height = amount;
    if (_fillOrigin == FillOrigin::Top) part.y = 1 - amount;
  }
  // The same share is cut from the rectangle and from the uv, so the sprite is uncovered rather
  // than squeezed. A quarter filled from the right of a 200 unit width covers 150 to 200 and shows
  // the sprite from 0.75 to 1.
  Rect shown{rect.x + part.x * rect.width, rect.y + part.y * rect.height, part.width * rect.width,
             part.height * rect.height};
  AddLocalQuad(shown, {_uvRect.x + part.x * _uvRect.width, _uvRect.y + part.y * _uvRect.height,
                       part.width * _uvRect.width, part.height * _uvRect.height});
}

void Image::BuildRadial(const Rect& rect) {
  float start = StartAngle(_fillOrigin);
  // Signed: clockwise sweeps run towards smaller angles.
  float sweep = _fillAmount * TWO_PI * (_fillClockwise ? -1.f : 1.f);
  // The outline of the wedge: the start on the edge, every corner the sweep passes, the end on the edge.
  std::vector<Vec2> rim{EdgePoint(start)};
  for (int corner = 0; corner < 4; ++corner) {
    // Two full turns are added below because fmod keeps the sign of its argument. Clockwise from
    // the bottom, the corner at 225 degrees gives -315 + 720 = 405, so it lies 45 degrees along; a
    // quarter fill sweeps 90 and includes it.
    float angle = TWO_PI / 8 + corner * TWO_PI / 4;
    // How far along the sweep the corner lies, from 0 to a full turn.
    float along = std::fmod((angle - start) * (_fillClockwise ? -1.f : 1.f) + 2 * TWO_PI, TWO_PI);
    // The distance is only parked in x until the sort; it is not yet a point.
    if (along > 0 && along < std::abs(sweep)) rim.push_back({along, 0});
  }
  // Corners in sweep order, placed on the square after sorting by their distance along it.
  std::sort(rim.begin() + 1, rim.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  // Starts at 1 because the first entry is already a point on the edge.
  for (size_t index = 1; index < rim.size(); ++index) {
    rim[index] = EdgePoint(start + rim[index].x * (_fillClockwise ? -1.f : 1.f));
  }
  rim.push_back(EdgePoint(start + sweep));

  auto place = [&](Vec2 fraction) {
    Vertex vertex;
    vertex.position = {rect.x + fraction.x * rect.width, rect.y + fraction.y * rect.height};
    vertex.uv = {_uvRect.x + fraction.x * _uvRect.width, _uvRect.y + fraction.y * _uvRect.height};
    return vertex;
  };
  int center = static_cast<int>(_shape.size());
  _shape.push_back(place({0.5f, 0.5f}));
  for (Vec2 point : rim) _shape.push_back(place(point));
  // A fan from the centre over each pair of neighbours on the rim.
  for (int index = 1; index < static_cast<int>(rim.size()); ++index) {
    // The first rim point sits at center + 1, just after the centre. A quarter fill has three rim
    // points, start, corner and end, and so two triangles.
    _indices.insert(_indices.end(), {center, center + index, center + index + 1});
  }
}

// The offset is added before the transform, so an outline turns and scales with its node. _world
// matches _shape vertex for vertex, which lets the same _indices serve each copy.
void Image::Emit(DrawList& list, Vec2 offset, const Color& color) {
  const Affine& transform = GetNode().LocalToWorld();
  const Texture* texture = _sprite ? _sprite->GetTexture().get() : nullptr;
  Rect uv = _sprite ? _sprite->Uv() : Rect{0, 0, 1, 1};
  _world.clear();
  for (const Vertex& local : _shape) {
    // Sprite fractions count up from the bottom; DrawList's v counts down from the texture's top.
    _world.push_back({Apply(transform, local.position + offset),
                      {uv.x + local.uv.x * uv.width, uv.y + (1 - local.uv.y) * uv.height},
                      color});
  }
  list.AddTriangles(texture, _world, _indices);
}

}  // namespace lorimend
