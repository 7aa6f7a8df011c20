#pragma once
// The effect that plays on the lines of one dialogue role.

#include "game/effects/emotion/DialogueActorID.h"
#include "game/effects/emotion/EffectTemplate.h"

namespace lorimend {

struct ActorDialogueFX {
  DialogueActorID actor = DialogueActorID::You;
  EffectTemplate fx;
};

}  // namespace lorimend
