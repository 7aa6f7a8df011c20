#include "game/panels/EpisodePlayerView.h"

#include "engine/core/DependencyResolver.h"

namespace lorimend {

EpisodePlayerView* EpisodePlayerView::Find() { return DependencyResolver::Resolve<EpisodePlayerView>(); }

}  // namespace lorimend
