#pragma once
// One element of the developer panel's document: a node that lays its children out in a flexible box (a column
// unless told otherwise), takes part in its parent's box, draws its own background and border with rounded corners,
// and may carry a text. Every styled thing of the panel is one, made by the kit's factories and adjusted with direct
// style settings afterwards; the panel never loads a layout or a style sheet. Hiding an element (display none)
// deactivates its node, which takes it out of the layout. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/input/PointerEvents.h"
#include "engine/ui/layout/FlexLayout.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class DevBox;
class FlexItem;
class Label;

class DevElement : public Component,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerLeaveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  // The element's free user-data slot, where a painted button keeps its rest and active colours.
  using HoverPair = std::array<Color, 2>;

  // A new element at the end of parent's children; parent may be any node (the document root is a plain node).
  static DevElement& Create(Node& parent, std::string_view name = "element");
  // A new element with no parent yet: it waits inactive under the document's holding node until Attach.
  static DevElement& CreateUnattached(Node& anyNodeOfTheDocument, std::string_view name = "element");
  void Attach(DevElement& parent);
  DevElement& AddChild(std::string_view name = "element") { return Create(GetNode(), name); }
  // Destroys every child element (at the end of the frame; they leave the layout at once).
  void RemoveChildren();
  // Every child element but keep, last first.
  void RemoveChildrenExcept(const DevElement& keep);
  DevElement* Parent() const;
  // The first descendant element of that name, inactive ones included.
  DevElement* FindByName(std::string_view name);

  // ---- Display and box.
  void SetDisplay(bool shown);
  bool Displayed() const;
  FlexLayout& Box();
  FlexItem& Item();
  void SetDirection(FlexDirection direction);
  void SetWrap(bool wrap);
  void SetPadding(Insets padding);
  void SetMargin(Insets margin);
  void SetGrow(float grow);
  void SetShrink(float shrink);
  // A basis in units, or as a share of the parent's inner width (percent / 100).
  void SetBasis(std::optional<float> units);
  void SetBasisShare(float share);
  void SetWidth(std::optional<float> units);
  void SetHeight(std::optional<float> units);
  void SetMinWidth(float units);
  void SetMinHeight(float units);
  // Out of the parent's flow, placed by its own anchors: a share of the parent's width for left and width
  // (percent / 100), units from the top and the bottom.
  void SetAbsolute(float leftShare, float widthShare, float top, float bottom);
  void SetAbsoluteUnits(float left, float top, Vec2 size);
  // Children drawn outside the element are cut away.
  void SetClipContent(bool clip);

  // ---- Look. A fully transparent background draws nothing.
  const Color& Background() const { return _background; }
  void SetBackground(const Color& color);
  void SetRadius(float radius);
  void SetBorder(float width, const Color& color);
  // Left, right, bottom and top widths in one colour, then the left edge alone in its own.
  void SetBorderWidths(Insets widths, const Color& color);
  void SetLeftBorder(float width, const Color& color);

  // ---- Text: the element shows it in a label of its own that fills its padded box.
  void SetText(std::string_view text);
  const std::string& Text() const;
  void SetTextColor(const Color& color);
  const Color& TextColor() const;
  void SetFontSize(float size);
  void SetBold(bool bold);
  void SetLetterSpacing(float spacing);
  void SetTextAlign(HorizontalAlign horizontal, VerticalAlign vertical);
  void SetTextWrap(bool wrap);
  // Null until a text was set.
  Label* TextLabel() const;

  // ---- Input. Click: a press and release on this element or inside it. The event's hit is the element that was
  // under the pointer, so a handler can tell the element itself from a child.
  Signal<const PointerEvent&> Clicked;
  // Pointer enter, leave, down and up, in that order of declaration.
  Signal<const PointerEvent&> PointerEntered;
  Signal<const PointerEvent&> PointerLeft;
  Signal<const PointerEvent&> PointerPressed;
  Signal<const PointerEvent&> PointerReleased;
  // The element receives pointer events at all (a plain layout block does not, so taps pass to what holds it).
  void SetTakesInput(bool takes);

  // ---- Scheduling, on real time: the element's own tasks, which end with it.
  void RunAfter(float seconds, std::function<void()> action);
  // Every period until done answers true (checked before each run).
  void RunEvery(float seconds, std::function<bool()> done, std::function<void()> action);

  std::optional<HoverPair> userData;

  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  friend class DevToolsUI;
  DevBox& Look() const;
  void PlaceText();

  Color _background = Color::Clear();
  Insets _borderWidths;
  Color _borderColor = Color::Clear();
  Color _leftBorderColor = Color::Clear();
  Ref<Node> _textNode;
  Ref<Label> _label;
  std::string _text;
  Color _textColor{1, 1, 1, 1};
  float _fontSize = 30;
  bool _bold = false;
  bool _wrap = false;
  float _spacing = 0;
  HorizontalAlign _horizontal = HorizontalAlign::Left;
  VerticalAlign _vertical = VerticalAlign::Middle;
};

}  // namespace lorimend
