#pragma once
// The chat of the play screen: the text area with its scroll view and content column, the message spawner beside it,
// the message template with its three layouts, and the stat badge template. The story's emoji pictures are
// registered for the labels when the chat view is built.

namespace lorimend {

class Node;
class ScrollView;
class ZB_MessageElement;
class ZB_MessageSpawner;
class ZB_VarBadgeView;

struct ChatView {
  ZB_MessageSpawner& spawner;
  // Where messages are created; the choice handler's choiceParent.
  Node& contentRect;
  // Hidden by the choice handler while the not-enough-stats panel covers the chat.
  Node& textArea;
  ScrollView& scrollView;
};

// The text area fills the parent; the spawner sits beside it, outside the area that others hide.
ChatView BuildChatView(Node& parent);
ZB_MessageElement& BuildMessage(Node& parent);
ZB_VarBadgeView& BuildVarBadge(Node& parent);
// The pictures that story texts show in place of their emoji; registering twice replaces the first.
void RegisterStoryEmojiSprites();

}  // namespace lorimend
