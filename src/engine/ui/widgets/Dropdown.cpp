/*
 * Shows the selected option in a caption and offers the others in a popup that exists only while
 * open. Open builds the popup under the topmost canvas: a blocker, then a column of rows whose
 * buttons select and close. It lays the list out at once, since the viewport and the placement
 * both need its final height. Close destroys the popup, and the _popup reference doubles as the
 * open state.
 */
#include "engine/ui/widgets/Dropdown.h"

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/ClipRect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"

#include <algorithm>

namespace lorimend {
namespace {

// Covers the screen under an open list, in its colour (clear unless set), so that a press outside the list closes it.
class PopupBlocker : public Graphic, public IPointerDownHandler {
 public:
  explicit PopupBlocker(Dropdown& owner) : _owner(owner) { SetColor(Color::Clear()); }
  void Draw(DrawList& list) override {
    Vec2 corners[4];
    GetNode().WorldCorners(corners);
    list.AddQuad(nullptr, corners, {0, 0, 1, 1}, GetColor());
  }
  void OnPointerDown(const PointerEvent&) override {
    if (_owner) _owner->Close();
  }

 private:
  // A Ref that is tested before use, because the popup hangs under the root canvas and not under
  // the dropdown.
  Ref<Dropdown> _owner;
};

Button& DefaultRow(Node& list, const std::string& text, Vec2 size) {
  Node& row = list.AddChild("option");
  row.Add<FlexItem>().SetHeight(size.y);
  row.Add<Label>().SetText(text);
  return row.Add<Button>();
}

// Keeps climbing after the first match, so the outermost canvas wins; with no canvas above, the
// node itself is returned.
Node& RootCanvasNode(Node& node) {
  Node* root = &node;
  for (Node* current = &node; current; current = current->Parent()) {
    if (current->Get<Canvas>()) root = current;
  }
  return *root;
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
  _options = std::move(options);
  // The selection is kept by index, not by text: index 3 survives a change to four options and is
  // dropped for three. This must precede ShowCaption, which indexes the options unchecked. No
  // signal is sent.
  if (_selected >= static_cast<int>(_options.size())) _selected = NO_SELECTION;
  ShowCaption();
  // Rows are built in Open alone, so an open list is rebuilt by reopening it.
  if (IsOpen()) {
    Close();
    Open();
  }
}

void Dropdown::SetSelected(int index, bool notify) {
  if (index != NO_SELECTION && (index < 0 || index >= static_cast<int>(_options.size()))) {
    Log::Error("[Dropdown] '{}' has {} options, none at {}", GetNode().Path(), _options.size(), index);
    return;
  }
  if (index == _selected) return;
  _selected = index;
  ShowCaption();
  if (notify) SelectionChanged.Emit(index);
}

void Dropdown::SetCaption(Label& caption) {
  _caption = caption;
  ShowCaption();
}

void Dropdown::ShowCaption() {
  if (_caption) _caption->SetText(_selected == NO_SELECTION ? std::string() : _options[_selected]);
}

// With a maximum height the list sits inside the viewport, otherwise directly under the popup.
Node* Dropdown::List() const {
  if (!_popup) return nullptr;
  if (Node* viewport = ListViewport()) return viewport->FindChildPath("list");
  return _popup->FindChildPath("list");
}

Node* Dropdown::ListViewport() const { return _popup ? _popup->FindChildPath(LIST_VIEWPORT) : nullptr; }

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (IsOpen()) {
    Close();
  } else {
    Open();
  }
}

void Dropdown::Open() {
  if (IsOpen() || !IsActiveAndEnabled()) return;
  Node& popup = RootCanvasNode(GetNode()).AddChild(GetNode().Name() + "Popup");
  popup.Stretch();
  auto& canvas = popup.Add<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortOrder(POPUP_SORT_ORDER);
  Node& blocker = popup.AddChild("blocker");
  blocker.Stretch();
  blocker.Add<PopupBlocker>(*this);

  Node& list = popup.AddChild("list");
  list.Add<FlexLayout>(FlexDirection::Column);
  list.Add<ContentSizeFitter>(false, true);
  Vec2 rowSize = GetNode().Size();
  list.SetSize(rowSize);
  // The conditional yields a temporary, a copy of the template or the default, which the const
  // reference keeps alive through the loop.
  const OptionTemplate& build = _build ? _build : OptionTemplate(DefaultRow);
  for (size_t index = 0; index < _options.size(); ++index) {
    Button& row = build(list, _options[index], rowSize);
    int chosen = static_cast<int>(index);
    row.Clicked.Connect(*this, [this, chosen] {
      // Copied out first: closing ends the row that holds this handler.
      Dropdown& self = *this;
      int index = chosen;
      // Read before SetSelected, after which the two would match in any case. Picking 2 while 2 is
      // selected makes SetSelected return silently, so Repicked reports it once the list is
      // closed; a new choice emits SelectionChanged while the list is still open.
      bool again = index == self._selected;
      self.SetSelected(index);
      self.Close();
      if (again) self.Repicked.Emit(index);
    });
  }
  // IsOpen turns true here, after the rows are built.
  _popup = popup;
  Layout::ForceRebuild(list);
  PlaceList(popup, _listMaxHeight > 0 ? ScrollingViewport(popup, list) : list);
  Opened.Emit();
}

Node& Dropdown::ScrollingViewport(Node& popup, Node& list) {
  Node& viewport = popup.AddChild(std::string(LIST_VIEWPORT));
  // With a maximum of 240, a list of 400 gets a viewport of 240, while one of 90 keeps 90.
  viewport.SetSize({list.Size().x, std::min(list.Size().y, _listMaxHeight)});
  // The whole viewport takes drags, between rows too.
  viewport.Add<Image>().SetColor(Color::Clear());
  viewport.Add<ClipRect>();
  auto& scroll = viewport.Add<ScrollView>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  // Must come before SetContent, which refuses a node that is not a child of the viewport. The
  // anchors then tie the list to the full width of the top edge, and the pivot makes it hang from
  // there.
  list.SetParent(viewport);
  list.SetAnchors({0, 1}, {1, 1});
  list.SetPivot({0.5f, 1});
  list.SetSizeDelta({0, list.Size().y});
  list.SetAnchoredPosition({0, 0});
  scroll.SetContent(list);
  return viewport;
}

// Works in the popup's space, measured from its bottom left corner with y upwards. If the
// dropdown's lower edge is at 200, a list of 240 does not fit below, so its bottom left corner
// goes to the dropdown's top left one. The node passed as list may be the viewport.
void Dropdown::PlaceList(Node& popup, Node& list) {
  Vec2 corners[4];
  GetNode().WorldCorners(corners);
  Affine toPopup = popup.WorldToLocal();
  Rect area = popup.LocalRect();
  Vec2 bottomLeft = Apply(toPopup, corners[0]) - area.Min();
  Vec2 topLeft = Apply(toPopup, corners[1]) - area.Min();
  bool roomBelow = bottomLeft.y >= list.Size().y;
  list.SetAnchors({0, 0}, {0, 0});
  list.SetPivot(roomBelow ? Vec2(0, 1) : Vec2(0, 0));
  list.SetAnchoredPosition(roomBelow ? bottomLeft : topLeft);
}

void Dropdown::Close() {
  if (!_popup) return;
  _popup->Destroy();
  // Reset at once, so IsOpen is false and Open can build a new popup straight away.
  _popup.Reset();
}

void Dropdown::OnDisable() {
  // The popup is not a descendant of the dropdown, so it would stay on screen without this.
  Close();
  Selectable::OnDisable();
}

}  // namespace lorimend
