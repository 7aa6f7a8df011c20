#pragma once
// The top bar of the gameplay screen: the chapter name, a slot for the story's stats, the ticket and diamond
// counters, the voice-over toggle, and the shop and settings buttons, all themed.

namespace lorimend {

class Button;
class CurrencyDisplayUI;
class CurrentChapterNameDisplayer;
class Node;
class TicketDisplayUI;
class VoiceOverDisplayer;

struct TopBar {
  Node& root;
  // Where the stats row goes, below the counters, full width.
  Node& statsSlot;
  CurrentChapterNameDisplayer& chapterName;
  TicketDisplayUI& tickets;
  CurrencyDisplayUI& diamonds;
  // The counters' taps open the shop too; all three are the assembler's to wire.
  Button& ticketsButton;
  Button& diamondsButton;
  Button& shopButton;
  Button& settingsButton;
  // Shown only while the chapter has voice lines in the current language; it wires itself.
  VoiceOverDisplayer& voiceOver;
};

// Anchored to the top of the parent, below its safe area.
TopBar BuildTopBar(Node& parent);

}  // namespace lorimend
