#pragma once
// A speaking character of a chapter: the name and colour on its messages, which side of the chat it speaks from, and
// its portrait, which can be framed around a chosen point at a chosen zoom so that a face fills a small round frame.

#include "engine/core/Geometry.h"

#include <memory>
#include <string>

namespace lorimend {

class Texture;
class Sprite;

// A pair of floats as authored: a portrait centre in fractions of the picture's width and height from its
// bottom-left corner.
struct FloatPair {
  float x = 0;
  float y = 0;

  Vec2 ToVec2() const { return {x, y}; }
  friend bool operator==(const FloatPair&, const FloatPair&) = default;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("x", x);
    v("y", y);
  }
};

class StoryActor {
 public:
  static constexpr float DefaultPortraitZoom = 1.45f;
  static constexpr FloatPair DefaultPortraitCenter{0.5f, 0.66f};

  std::string id;
  std::string name;
  // HTML colour of the actor's messages.
  std::string color = "#4a9eff";
  // The player character speaks from the player's side of the chat.
  bool isPlayer = false;
  std::shared_ptr<Sprite> portrait;
  std::shared_ptr<Texture> displayImage;
  std::string voiceId;
  bool usePortraitZoom = false;
  float portraitZoom = DefaultPortraitZoom;
  FloatPair portraitCenter = DefaultPortraitCenter;

  // 1 unless framing is on; an unset zoom reads as the default, and the result stays within 1..3.
  float EffectivePortraitZoom() const;
  // The middle unless framing is on; an unset (0, 0) centre reads as the default, and the result stays inside the
  // picture.
  Vec2 EffectivePortraitCenter() const;
  // The part of the portrait's texture, in pixels, shown in a frame of this width-to-height ratio; the whole sprite
  // without framing, and an empty rectangle without a portrait.
  Rect GetPortraitTextureRect(float targetAspect) const;
  // The same part in fractions of the texture; the whole texture without a portrait.
  Rect GetPortraitTexCoords(float targetAspect) const;
  // The portrait cut to that part. Views ask for it each time they show a message, so the last cut is kept until
  // the zoom, the centre, the portrait or the ratio changes; a sprite handed out earlier stays valid for its holders.
  std::shared_ptr<Sprite> CreateFramedPortraitSprite(float targetAspect) const;

  // Asset references and the framing cache are not listed.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("name", name);
    v("color", color);
    v("isPlayer", isPlayer);
    v("voiceId", voiceId);
    v("usePortraitZoom", usePortraitZoom);
    v("portraitZoom", portraitZoom);
    v("portraitCenter", portraitCenter);
  }

 private:
  mutable std::shared_ptr<Sprite> _framedPortraitCache;
  mutable std::shared_ptr<Sprite> _framedPortraitSource;
  mutable float _framedPortraitZoom = 0;
  mutable Vec2 _framedPortraitCenter{0, 0};
  mutable float _framedPortraitAspect = 0;
};

}  // namespace lorimend
