#pragma once
// The story stats on the top bar, and the scene's audio and game managers.

namespace lorimend {

class AudioManager;
class GameManager;
class Node;
class ZB_StatHud;
class ZB_VariableDisplay;

// The row of stat widgets for the top bar, with its themed background; the HUD fills it at every chapter.
ZB_StatHud& BuildStatHud(Node& parent);
// One stat widget: icon, name in the stat's colour, value on a themed pill. The template the HUD instantiates.
ZB_VariableDisplay& BuildStatDisplay(Node& parent);
// The audio manager with its music, effects and voice players.
AudioManager& BuildAudioManager(Node& parent);
GameManager& BuildGameManager(Node& parent);

}  // namespace lorimend
