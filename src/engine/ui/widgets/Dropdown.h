#pragma once
// Chooses one of several options. The caption shows the chosen one; a click opens the options as a list in a popup
// layer above everything, below the dropdown (above it when there is no room below), and choosing one closes the
// list and says so. A press anywhere outside the list closes it. Rows come from an option template, so that a
// screen can style them; the default row is its label alone.

#include "engine/core/Signal.h"
#include "engine/ui/widgets/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace lorimend {

class Button;
class Label;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  static constexpr int POPUP_SORT_ORDER = 30000;
  static constexpr int NO_SELECTION = -1;
  // Builds one row under the list and returns its button.
  using OptionTemplate = std::function<Button&(Node& list, const std::string& text, Vec2 size)>;

  Signal<int> SelectionChanged;

  const std::vector<std::string>& Options() const { return _options; }
  // Keeps the selection where it still exists.
  void SetOptions(std::vector<std::string> options);
  int Selected() const { return _selected; }
  // An index that is not an option's is refused with an error.
  void SetSelected(int index, bool notify = true);
  void SetCaption(Label& caption);
  void SetOptionTemplate(OptionTemplate build) { _build = std::move(build); }

  bool IsOpen() const { return static_cast<bool>(_popup); }
  void Open();
  void Close();
  // The list while it is open.
  Node* List() const;

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override { Close(); }

 private:
  void ShowCaption();
  void PlaceList(Node& popup, Node& list);

  std::vector<std::string> _options;
  int _selected = NO_SELECTION;
  Ref<Label> _caption;
  OptionTemplate _build;
  Ref<Node> _popup;
};

}  // namespace lorimend
