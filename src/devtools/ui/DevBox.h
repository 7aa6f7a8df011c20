#pragma once
// The drawing of one developer-panel element: a rounded box filled with its background, framed by per-side border
// widths in one colour with the left edge in a colour of its own, its outer edge softened by a pixel so that the
// corners stay smooth at any scale. What is fully transparent adds nothing to the frame.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"

#include <vector>

namespace lorimend {

class DevBox final : public Graphic {
 public:
  const Color& Fill() const { return _fill; }
  void SetFill(const Color& color);
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  const Insets& BorderWidths() const { return _widths; }
  const Color& BorderColor() const { return _borderColor; }
  const Color& LeftBorderColor() const { return _leftColor; }
  void SetBorder(Insets widths, const Color& color, const Color& leftColor);
  // Whether the box adds anything to the frame.
  bool Visible() const;

  void Draw(DrawList& list) override;

 private:
  void Changed();

  Color _fill = Color::Clear();
  float _radius = 0;
  Insets _widths;
  Color _borderColor = Color::Clear();
  Color _leftColor = Color::Clear();
  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
};

}  // namespace lorimend
