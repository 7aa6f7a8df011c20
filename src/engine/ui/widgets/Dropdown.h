#pragma once
// Chooses one of several options. The caption shows the chosen one; a click opens the options as a list in a popup
// layer above everything, below the dropdown (above it when there is no room below), and choosing one closes the
// list and says so. A press anywhere outside the list closes it. Rows come from an option template, so that a
// screen can style them; the default row is its label alone. A list taller than its set maximum scrolls inside a
// viewport of that height.

#include "engine/core/Signal.h"
#include "engine/ui/widgets/Selectable.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class Label;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  static constexpr int POPUP_SORT_ORDER = 30000;
  static constexpr int NO_SELECTION = -1;
  // The viewport a long list scrolls in.
  static constexpr std::string_view LIST_VIEWPORT = "Dropdown List";
  // Builds one row under the list and returns its button.
  using OptionTemplate = std::function<Button&(Node& list, const std::string& text, Vec2 size)>;

  Signal<int> SelectionChanged;
  // After a row of the open list chose the option already selected, which SelectionChanged leaves unsaid.
  Signal<int> Repicked;
  // After a click or a call opened the list.
  Signal<> Opened;

  const std::vector<std::string>& Options() const { return _options; }
  // Keeps the selection where it still exists.
  void SetOptions(std::vector<std::string> options);
  int Selected() const { return _selected; }
  // An index that is not an option's is refused with an error.
  void SetSelected(int index, bool notify = true);
  void SetCaption(Label& caption);
  void SetOptionTemplate(OptionTemplate build) { _build = std::move(build); }
  // 0, the default, lets the list grow with its options.
  void SetListMaxHeight(float height) { _listMaxHeight = height; }

  bool IsOpen() const { return static_cast<bool>(_popup); }
  void Open();
  void Close();
  // The list while it is open.
  Node* List() const;
  // The scrolling viewport around the list while it is open, when the list has a maximum height.
  Node* ListViewport() const;

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override { Close(); }

 private:
  void ShowCaption();
  void PlaceList(Node& popup, Node& list);
  // Wraps the list in a clipped, scrolling viewport no taller than the maximum.
  Node& ScrollingViewport(Node& popup, Node& list);

  std::vector<std::string> _options;
  int _selected = NO_SELECTION;
  Ref<Label> _caption;
  OptionTemplate _build;
  float _listMaxHeight = 0;
  Ref<Node> _popup;
};

}  // namespace lorimend
