#include "scenes/FlightTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/effects/flight/StatCollectEffect.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

namespace lorimend {
namespace {

constexpr const char* PARTICLE_ART = "stat_spark.svg";

}  // namespace

StatCollectEffect& BuildStatCollectEffect(Node& canvas) {
  Node& node = canvas.AddChild("StatCollectEffect");
  node.Stretch();
  auto& effect = node.Add<StatCollectEffect>();
  // The icons sit at the top of the screen: a low arc keeps the particles on it.
  effect.arcHeight = Style::STAT_COLLECT_ARC;
  effect.particleTemplate = [](Node& parent) -> Node& {
    const Vec2 size{Style::STAT_COLLECT_PARTICLE, Style::STAT_COLLECT_PARTICLE};
    Node& particle = parent.AddChild("StatCollectParticle");
    particle.Place({0.5f, 0.5f}, size);
    auto& image = particle.Add<Image>();
    image.SetSprite(ArtSprite(PARTICLE_ART, size));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return particle;
  };
  return effect;
}

}  // namespace lorimend
