/*
 * Builds the elements of the developer panels out of scene nodes, each carrying a flex container,
 * a flex item and a drawn box, and passes layout and styling calls on to those parts. Text sits on
 * a child node with a label that the first SetText creates; the text style is kept in the element,
 * so it can be set before or after that. Elements may be created under a shared holding node and
 * attached to their real parent later. Pointer events are handed on to the element's own pointer
 * members, and delayed or repeated actions run as coroutines.
 */
#include "devtools/ui/DevElement.h"

#include "devtools/ui/DevBox.h"
#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "engine/render/ClipRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/TextMarkup.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/Layout.h"

#include <string>
#include <tuple>

namespace lorimend {
namespace {

// CreateUnattached finds the holding node again by this name, so other direct children of the root
// must not use it.
constexpr std::string_view HOLDING_NODE = "DevToolsUnattached";
constexpr std::string_view TEXT_NODE = "text";

// Waits once, then acts; a coroutine takes its arguments by value.
Task<> After(float seconds, std::function<void()> action) {
  co_await RealSeconds(seconds);
  action();
}

// Waits first, so the first action comes one full interval after the start. The end is tested
// after each wait and before acting: with 0.5 s and an end condition that turns true at 0.7, it
// acts once at 0.5 and stops at 1.0.
Task<> Every(float seconds, std::function<bool()> done, std::function<void()> action) {
  while (true) {
    co_await RealSeconds(seconds);
    if (done()) co_return;
    action();
  }
}

// Labels read markup; a log line or a typed text is shown as written, its tags broken by an invisible space.
std::string Escaped(std::string_view text) {
  // Text in which the parser finds neither a span nor a sprite is returned unchanged. Otherwise
  // every '<' gets the invisible space, including one that opens no tag.
  ParsedText parsed = ParseMarkup(text);
  if (parsed.spans.empty() && parsed.sprites.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += "<\u200B";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// The only place here that puts the parts together. Box, Item and Look use them without a null
// check, so an element's node must keep all of them. The box starts out ignoring the pointer until
// SetTakesInput turns it on.
DevElement& DevElement::Create(Node& parent, std::string_view name) {
  Node& node = parent.AddChild(std::string(name));
  node.Add<FlexLayout>(FlexDirection::Column);
  node.Add<FlexItem>();
  node.Add<DevBox>().SetRaycastTarget(false);
  return node.Add<DevElement>();
}

// Any node of the tree will do, because the search climbs to the root and looks among its direct
// children. The holding node is added on the first call and shared by later ones.
DevElement& DevElement::CreateUnattached(Node& anyNodeOfTheDocument, std::string_view name) {
  Node* top = &anyNodeOfTheDocument;
  while (top->Parent()) top = top->Parent();
  Node* holder = nullptr;
  for (size_t index = 0; index < top->ChildCount(); ++index) {
    if (top->Child(index).Name() == HOLDING_NODE) holder = &top->Child(index);
  }
  if (!holder) holder = &top->AddChild(std::string(HOLDING_NODE), false);
  return Create(*holder, name);
}

void DevElement::Attach(DevElement& parent) { GetNode().SetParent(parent.GetNode()); }

// Removes child elements only; the text node carries no DevElement, so the label survives. Walking
// from the last child down keeps the indices still to visit valid if a child leaves the list at
// once, and a child already being destroyed is passed over.
void DevElement::RemoveChildren() {
  Node& node = GetNode();
  for (size_t index = node.ChildCount(); index-- > 0;) {
    Node& child = node.Child(index);
    if (child.Get<DevElement>() && !child.IsDestroying()) child.Destroy();
  }
  Layout::MarkDirty(node);
}

// Compares with direct children only. If the element to keep sits deeper, the child that contains
// it is destroyed together with it.
void DevElement::RemoveChildrenExcept(const DevElement& keep) {
  Node& node = GetNode();
  for (size_t index = node.ChildCount(); index-- > 0;) {
    Node& child = node.Child(index);
    if (child.Get<DevElement>() && &child != &keep.GetNode() && !child.IsDestroying()) child.Destroy();
  }
  Layout::MarkDirty(node);
}

// Null at the root, and also directly under the holding node, which is a plain node and not an
// element.
DevElement* DevElement::Parent() const {
  Node* parent = GetNode().Parent();
  return parent ? parent->Get<DevElement>() : nullptr;
}

// Null also when the node found under that name is not an element, as with a text node.
DevElement* DevElement::FindByName(std::string_view name) {
  Node* found = GetNode().FindDescendant(name, true);
  return found ? found->Get<DevElement>() : nullptr;
}

void DevElement::SetDisplay(bool shown) { GetNode().SetActive(shown); }
bool DevElement::Displayed() const { return GetNode().ActiveSelf(); }
FlexLayout& DevElement::Box() { return *GetNode().Get<FlexLayout>(); }
FlexItem& DevElement::Item() { return *GetNode().Get<FlexItem>(); }
DevBox& DevElement::Look() const { return *GetNode().Get<DevBox>(); }

void DevElement::SetDirection(FlexDirection direction) { Box().SetDirection(direction); }
void DevElement::SetWrap(bool wrap) { Box().SetWrap(wrap); }
void DevElement::SetPadding(Insets padding) { Box().SetPadding(padding); }
void DevElement::SetMargin(Insets margin) { Item().SetMargin(margin); }
void DevElement::SetGrow(float grow) { Item().SetGrow(grow); }
void DevElement::SetShrink(float shrink) { Item().SetShrink(shrink); }

// A basis is either in units or a share of the parent, so setting one clears the other. Passing no
// value clears both.
void DevElement::SetBasis(std::optional<float> units) {
  Item().SetBasisShare(std::nullopt);
  Item().SetBasis(units);
}

void DevElement::SetBasisShare(float share) {
  Item().SetBasis(std::nullopt);
  Item().SetBasisShare(share);
}

// Clears the share first, as SetBasis does, so that an earlier share cannot compete with the
// units; SetHeight follows the same rule.
void DevElement::SetWidth(std::optional<float> units) {
  Item().SetWidthShare(std::nullopt);
  Item().SetWidth(units);
}

void DevElement::SetHeight(std::optional<float> units) {
  Item().SetHeightShare(std::nullopt);
  Item().SetHeight(units);
}

// Both minimums live in one vector, so the other one is read back and kept, with 0 if none was
// set: a minimum height of 20 followed by a minimum width of 50 gives (50, 20).
void DevElement::SetMinWidth(float units) {
  Vec2 min = Item().MinSize().value_or(Vec2(0, 0));
  Item().SetMinSize(Vec2(units, min.y));
}

void DevElement::SetMinHeight(float units) {
  Vec2 min = Item().MinSize().value_or(Vec2(0, 0));
  Item().SetMinSize(Vec2(min.x, units));
}

// Takes the element out of the flex flow and ties it to shares of the parent's width and to its
// full height, less the two gaps. In a parent 100 high, top 10 and bottom 4 give a height of 86
// and a shift of -3, so it reaches from 4 to 90, measured from below.
void DevElement::SetAbsolute(float leftShare, float widthShare, float top, float bottom) {
  Node& node = GetNode();
  Item().SetIgnoreLayout(true);
  node.SetAnchors({leftShare, 0}, {leftShare + widthShare, 1});
  node.SetPivot({0.5f, 0.5f});
  node.SetSizeDelta({0, -(top + bottom)});
  node.SetAnchoredPosition({0, (bottom - top) / 2});
}

// Anchored and pivoted at the parent's top left corner. The vertical axis points up, so a distance
// down is negated: left 8 and top 12 become (8, -12).
void DevElement::SetAbsoluteUnits(float left, float top, Vec2 size) {
  Node& node = GetNode();
  Item().SetIgnoreLayout(true);
  node.SetAnchors({0, 1}, {0, 1});
  node.SetPivot({0, 1});
  node.SetSizeDelta(size);
  node.SetAnchoredPosition({left, -top});
}

// The clip component is added on first need and afterwards only switched on and off. Turning
// clipping off where there was none does nothing.
void DevElement::SetClipContent(bool clip) {
  ClipRect* rect = GetNode().Get<ClipRect>();
  if (clip && !rect) GetNode().Add<ClipRect>();
  if (rect) rect->SetEnabled(clip);
}

void DevElement::SetBackground(const Color& color) {
  _background = color;
  Look().SetFill(color);
}

void DevElement::SetRadius(float radius) { Look().SetRadius(radius); }

void DevElement::SetBorder(float width, const Color& color) { SetBorderWidths({width, width, width, width}, color); }

// Sets the left edge's colour along with the rest, so a separate left border must be set after
// this call or it is lost.
void DevElement::SetBorderWidths(Insets widths, const Color& color) {
  _borderWidths = widths;
  _borderColor = color;
  _leftBorderColor = color;
  Look().SetBorder(_borderWidths, _borderColor, _leftBorderColor);
}

// Changes the left edge alone. The other widths and the common colour come from the stored values,
// because the box takes the whole border in one call.
void DevElement::SetLeftBorder(float width, const Color& color) {
  _borderWidths.left = width;
  _leftBorderColor = color;
  Look().SetBorder(_borderWidths, _borderColor, _leftBorderColor);
}

// Even an empty text creates the label. Later calls reuse it and only replace its text.
void DevElement::SetText(std::string_view text) {
  _text = std::string(text);
  if (!_label) {
    Node& node = GetNode().AddChild(std::string(TEXT_NODE));
    // The text goes before any child elements added earlier, so it comes first among the children.
    node.SetAsFirstSibling();
    node.Add<FlexItem>().SetGrow(1);
    Label& label = node.Add<Label>();
    label.SetRaycastTarget(false);
    label.SetWrap(_wrap);
    label.SetFontSize(_fontSize);
    label.SetColor(_textColor);
    label.SetAlignment(_horizontal, _vertical);
    label.SetCharacterSpacing(_spacing);
    _textNode = node;
    _label = label;
  }
  PlaceText();
}

void DevElement::PlaceText() {
  if (!_label) return;
  std::string shown = Escaped(_text);
  // The bold tags are added after escaping, so they are read as markup while tags in the text
  // itself are not.
  _label->SetText(_bold ? "<b>" + shown + "</b>" : shown);
}

// The text as it was given, without the invisible spaces or the bold tags that the label holds.
const std::string& DevElement::Text() const { return _text; }

void DevElement::SetTextColor(const Color& color) {
  _textColor = color;
  if (_label) _label->SetColor(color);
}

const Color& DevElement::TextColor() const { return _textColor; }

void DevElement::SetFontSize(float size) {
  _fontSize = size;
  if (_label) _label->SetFontSize(size);
}

// Boldness is part of the label's string, so the text has to be placed again; without a label only
// the flag is kept.
void DevElement::SetBold(bool bold) {
  _bold = bold;
  PlaceText();
}

void DevElement::SetLetterSpacing(float spacing) {
  _spacing = spacing;
  if (_label) _label->SetCharacterSpacing(spacing);
}

void DevElement::SetTextAlign(HorizontalAlign horizontal, VerticalAlign vertical) {
  _horizontal = horizontal;
  _vertical = vertical;
  if (_label) _label->SetAlignment(horizontal, vertical);
}

void DevElement::SetTextWrap(bool wrap) {
  _wrap = wrap;
  if (_label) _label->SetWrap(wrap);
}

// Null until SetText has been called.
Label* DevElement::TextLabel() const { return _label.Get(); }

void DevElement::SetTakesInput(bool takes) { Look().SetRaycastTarget(takes); }

void DevElement::RunAfter(float seconds, std::function<void()> action) {
  // The task's handle is dropped on purpose, so the caller gets nothing with which to cancel the
  // action.
  std::ignore = Run(After(seconds, std::move(action)));
}

// With no handle returned, the end condition is the caller's means to stop the repetition.
void DevElement::RunEvery(float seconds, std::function<bool()> done, std::function<void()> action) {
  std::ignore = Run(Every(seconds, std::move(done), std::move(action)));
}

void DevElement::OnPointerClick(const PointerEvent& event) { Clicked(event); }
void DevElement::OnPointerEnter(const PointerEvent& event) { PointerEntered(event); }
void DevElement::OnPointerLeave(const PointerEvent& event) { PointerLeft(event); }
void DevElement::OnPointerDown(const PointerEvent& event) { PointerPressed(event); }
void DevElement::OnPointerUp(const PointerEvent& event) { PointerReleased(event); }

}  // namespace lorimend
