#pragma once
// What a frame draws: triangles in world space (window pixels, origin bottom left, y up), each batch with one
// texture, under a clip rectangle, a group opacity and soft edges. Consecutive triangles with the same texture and
// clip are drawn in one call; anything wholly outside the clip, or wholly faded out, is dropped before it costs a draw,
// and so is a triangle whose colour is clear at every corner, unless it shows a drawn target, whose pixels carry
// their own opacity.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lorimend {

class Texture;

struct Vertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

class DrawList {
 public:
  static constexpr float FADE_STRIP_PIXELS = 2;

  // Intersects with the current clip; every push has its pop.
  void PushClip(const Rect& worldRect);
  void PopClip();
  // Multiplies every colour's alpha below it; every push has its pop.
  void PushAlpha(float alpha);
  // Replaces the opacity of everything above for what follows, until its pop.
  void PushAbsoluteAlpha(float alpha);
  void PopAlpha();
  float Alpha() const { return _alphas.empty() ? 1.f : _alphas.back(); }
  // Fades what follows out across a band of rows, from fully shown at opaqueY to gone at clearY (either above the
  // other), until its pop. Triangles that cross the band are cut into strips of whole pixels, each of one opacity:
  // devices that cannot blend a colour across a textured triangle draw them alike. Nested fades multiply.
  void PushFade(float opaqueY, float clearY);
  void PopFade();
  const Rect* Clip() const { return _clips.empty() ? nullptr : &_clips.back(); }

  // A quad from four world corners (bottom left, top left, top right, bottom right) and a texture region
  // (u0, v0 at the bottom left; v grows downwards in the texture). A null texture draws the colour alone.
  void AddQuad(const Texture* texture, const Vec2 corners[4], const Rect& uv, const Color& color);
  void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

  struct Batch {
    const Texture* texture;
    Rect clip;
    bool clipped;
    int firstIndex;
    int indexCount;
  };
  const std::vector<Vertex>& Vertices() const { return _vertices; }
  const std::vector<int>& Indices() const { return _indices; }
  const std::vector<Batch>& Batches() const { return _batches; }
  // Where, in Indices(), the last opaque upright quad that covers all of `region` begins, in a colour or a video
  // picture: what comes before it is hidden there and need not be drawn. None when nothing covers it.
  std::optional<int> CoverStart(const Rect& region) const;
  void Clear();

 private:
  struct Fade {
    float opaqueY, clearY;
    float At(float y) const;
    // The opacity of the whole strip that holds y.
    float StripAt(float y) const;
    // The rows between lowest and highest where a strip ends.
    void CutRows(float lowest, float highest, std::vector<float>& rows) const;
  };
  Batch& BatchFor(const Texture* texture);
  void AddFaded(std::span<const Vertex> vertices, std::span<const int> indices);
  void AddFadedQuad(const std::array<Vertex, 4>& quad);
  void AddStrip(const std::vector<Vertex>& piece);
  void Append(std::span<const Vertex> vertices, std::span<const int> indices, float alpha);

  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<Batch> _batches;
  std::vector<Rect> _clips;
  std::vector<float> _alphas;
  std::vector<Fade> _fades;
  std::vector<Vertex> _piece, _below, _above;
  std::vector<float> _rows;
  std::vector<Vertex> _fadedVertices;
  std::vector<int> _fadedIndices;
};

}  // namespace lorimend
