#pragma once
// The templates of the panels and overlays around the story: each builds its inactive subtree, wires it and answers
// it; it wakes when it is activated. The panel manager carries the templates of the panels it shows by type.

#include "game/panels/FtuePanel.h"

#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class FetchingPanel;
class GenericPopUp;
class InternetChecker;
class Node;
class UIManager;

// The panel manager on a canvas of its own above the game's screens, awake, with a template for each managed panel.
UIManager& BuildPanelManager(Node& parent);
Node& BuildNoInternet(Node& container);
// The chapter-download overlay, placed once in the game scene, awake and registered, and the one the chapter
// downloads drive; it rests hidden until shown.
FetchingPanel& BuildFetchingPanel(Node& parent);
// The message pop-up, placed once in a scene; its window rests hidden until a message comes.
GenericPopUp& BuildGenericPopUp(Node& parent);
// A first-time hint over the story, at rest until the story shows it: a bubble centred across the parent with its
// bottom edge at bottom. With pointAt, the bubble's tail points down at that distance from the parent's middle.
FtuePanel& BuildFtueHint(Node& parent, std::string name, std::string_view text, DismissMode mode, float bottom,
                         std::optional<float> pointAt = std::nullopt);
// The connectivity checker, probing the content server's common texts.
InternetChecker& BuildInternetChecker(Node& parent, std::string_view contentUrl);

}  // namespace lorimend
