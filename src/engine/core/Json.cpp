/*
 * Wraps an ordered_json tree from nlohmann in a value type and two kinds of cursor. Reading goes
 * from text through the depth check into a tree, which JsonInput then walks by bare node pointers.
 * A child cursor also points back at its parent, so an error can spell out its path, and cursors
 * under one root share a JsonErrors. Writing runs the other way: JsonOutput fills nodes in place
 * and the tree is dumped to text at the end. Cursors own nothing, so the root JsonValue must
 * outlive them and keep its nodes where they are.
 */
#include "engine/core/Json.h"

#include "engine/core/Format.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace lorimend {

using Dom = nlohmann::ordered_json;

// Defined here so that the header needs no nlohmann include. Methods use _impl without a null
// check, so every constructor has to allocate one.
struct JsonValue::Impl {
  Dom dom;
};

namespace {

// The cursors hold void pointers because the header cannot name Dom; a pointer passed here must
// have come from a Dom node.
const Dom& NodeOf(const void* node) { return *static_cast<const Dom*>(node); }
Dom& NodeOf(void* node) { return *static_cast<Dom*>(node); }

// The deepest nesting of arrays and objects, counted without parsing so that hostile input costs nothing more.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (inString) {
      // Skipping the escaped character keeps \" from ending the string. A backslash at the very
      // end just moves past the size and ends the loop.
      if (c == '\\')
        ++at;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 64, the 65th bracket open at once stops the scan. Brackets inside strings
      // never get here.
      if (++depth > MAX_JSON_DEPTH) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  // Unbalanced or unterminated text passes as well; rejecting it is left to the parser.
  return false;
}

// Supplies the second half of "expected a number, got text".
std::string_view KindName(const Dom& node) {
  switch (node.type()) {
    case Dom::value_t::null:
      return "null";
    case Dom::value_t::boolean:
      return "a boolean";
    case Dom::value_t::number_integer:
    case Dom::value_t::number_unsigned:
    case Dom::value_t::number_float:
      return "a number";
    case Dom::value_t::string:
      return "text";
    case Dom::value_t::array:
      return "an array";
    case Dom::value_t::object:
      return "an object";
    default:
      return "an unknown value";
  }
}

// A float widened through its shortest text, so that it is written as the float reads ("0.1", not 0.10000000149).
double WidenForWriting(float value) {
  // Going through text matters because a direct cast would keep the float's binary error. Callers
  // pass finite values only.
  std::string text = ShortestText(value);
  double widened = 0;
  std::from_chars(text.data(), text.data() + text.size(), widened);
  return widened;
}

}  // namespace

// ---- JsonValue

JsonValue::JsonValue() : _impl(std::make_unique<Impl>()) {}
JsonValue::JsonValue(bool value) : _impl(std::make_unique<Impl>(Impl{Dom(value)})) {}
JsonValue::JsonValue(int value) : _impl(std::make_unique<Impl>(Impl{Dom(value)})) {}
JsonValue::JsonValue(int64_t value) : _impl(std::make_unique<Impl>(Impl{Dom(value)})) {}
// JSON has no NaN or infinity, so these become null at once and GetKind answers Null for them.
JsonValue::JsonValue(double value)
    : _impl(std::make_unique<Impl>(Impl{std::isfinite(value) ? Dom(value) : Dom(nullptr)})) {}
JsonValue::JsonValue(std::string_view value) : _impl(std::make_unique<Impl>(Impl{Dom(std::string(value))})) {}
// Without this overload a string literal would convert to bool, since a built-in conversion beats
// the one to string_view. A null pointer reads as empty text.
JsonValue::JsonValue(const char* value) : JsonValue(std::string_view(value ? value : "")) {}
JsonValue::JsonValue(const JsonValue& other) : _impl(std::make_unique<Impl>(*other._impl)) {}
// Swapping with a fresh Impl leaves the source a usable null value instead of one without an Impl.
JsonValue::JsonValue(JsonValue&& other) noexcept : _impl(std::make_unique<Impl>()) { _impl.swap(other._impl); }
JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) _impl->dom = other._impl->dom;
  return *this;
}
JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  // The source ends up with this value's old content, not null.
  _impl->dom.swap(other._impl->dom);
  return *this;
}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
JsonValue::~JsonValue() = default;
JsonValue::JsonValue(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

JsonValue JsonValue::Object() { return JsonValue(std::make_unique<Impl>(Impl{Dom::object()})); }
JsonValue JsonValue::Array() { return JsonValue(std::make_unique<Impl>(Impl{Dom::array()})); }

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
  if (NestsTooDeep(text)) {
    if (error) *error = fmt::format("JSON nests deeper than {} levels", MAX_JSON_DEPTH);
    return std::nullopt;
  }
  try {
    // The parser throws on malformed text; the catch turns that into none, so callers need no
    // handler. On success the error string is left untouched.
    return JsonValue(std::make_unique<Impl>(Impl{Dom::parse(text.begin(), text.end())}));
  } catch (const Dom::exception& exception) {
    if (error) *error = exception.what();
    return std::nullopt;
  }
}

std::optional<JsonValue> JsonValue::Parse(std::span<const uint8_t> bytes, std::string* error) {
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::string JsonValue::Write(bool pretty) const {
  // An indent of -1 gives the compact one-line form. The replace handler is passed because the
  // default one throws on invalid UTF-8.
  return _impl->dom.dump(pretty ? 2 : -1, ' ', false, Dom::error_handler_t::replace);
}

JsonValue::Kind JsonValue::GetKind() const {
  switch (_impl->dom.type()) {
    case Dom::value_t::boolean:
      return Kind::Bool;
    case Dom::value_t::number_integer:
    case Dom::value_t::number_unsigned:
      return Kind::Integer;
    case Dom::value_t::number_float:
      return Kind::Float;
    case Dom::value_t::string:
      return Kind::String;
    case Dom::value_t::array:
      return Kind::Array;
    case Dom::value_t::object:
      return Kind::Object;
    default:
      return Kind::Null;
  }
}

std::optional<bool> JsonValue::AsBool() const {
  if (!_impl->dom.is_boolean()) return std::nullopt;
  return _impl->dom.get<bool>();
}

std::optional<int64_t> JsonValue::AsInt() const {
  const Dom& dom = _impl->dom;
  // Parsing stores non-negative integers as unsigned, and is_number_integer is true for those too,
  // so this test has to come first. 9223372036854775808 is one above the int64_t maximum and gives
  // none rather than wrapping negative.
  if (dom.is_number_unsigned()) {
    auto value = dom.get<uint64_t>();
    if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(value);
  }
  if (!dom.is_number_integer()) return std::nullopt;
  return dom.get<int64_t>();
}

std::optional<double> JsonValue::AsDouble() const {
  if (!_impl->dom.is_number()) return std::nullopt;
  // Integers beyond 2^53 may be rounded: 9007199254740993 comes back as 9007199254740992.
  return _impl->dom.get<double>();
}

std::optional<std::string> JsonValue::AsString() const {
  if (!_impl->dom.is_string()) return std::nullopt;
  return _impl->dom.get<std::string>();
}

size_t JsonValue::Size() const {
  const Dom& dom = _impl->dom;
  return dom.is_object() || dom.is_array() ? dom.size() : 0;
}

std::vector<std::string> JsonValue::Keys() const {
  std::vector<std::string> keys;
  if (!_impl->dom.is_object()) return keys;
  for (const auto& item : _impl->dom.items()) keys.push_back(item.key());
  return keys;
}

bool JsonValue::Contains(std::string_view key) const {
  return _impl->dom.is_object() && _impl->dom.contains(std::string(key));
}

std::optional<JsonValue> JsonValue::Get(std::string_view key) const {
  if (!_impl->dom.is_object()) return std::nullopt;
  auto found = _impl->dom.find(std::string(key));
  if (found == _impl->dom.end()) return std::nullopt;
  return JsonValue(std::make_unique<Impl>(Impl{*found}));
}

void JsonValue::Set(std::string_view key, JsonValue value) {
  Dom& dom = _impl->dom;
  if (dom.is_null()) dom = Dom::object();
  // An existing key keeps its position and gets the new value; a new key goes to the end.
  if (dom.is_object()) dom[std::string(key)] = std::move(value._impl->dom);
}

bool JsonValue::Remove(std::string_view key) {
  return _impl->dom.is_object() && _impl->dom.erase(std::string(key)) > 0;
}

std::optional<JsonValue> JsonValue::At(size_t index) const {
  if (!_impl->dom.is_array() || index >= _impl->dom.size()) return std::nullopt;
  return JsonValue(std::make_unique<Impl>(Impl{_impl->dom[index]}));
}

void JsonValue::Push(JsonValue value) {
  Dom& dom = _impl->dom;
  if (dom.is_null()) dom = Dom::array();
  if (dom.is_array()) dom.push_back(std::move(value._impl->dom));
}

void JsonValue::MergePatch(const JsonValue& patch) { _impl->dom.merge_patch(patch._impl->dom); }

// Members are compared in order, so two objects with the same members in a different order are not
// equal.
bool operator==(const JsonValue& a, const JsonValue& b) { return a._impl->dom == b._impl->dom; }

// ---- JsonInput

JsonInput::JsonInput(const JsonValue& root, JsonErrors& errors) : _node(&root._impl->dom), _errors(&errors) {}

bool JsonInput::IsNull() const { return NodeOf(_node).is_null(); }
bool JsonInput::IsObject() const { return NodeOf(_node).is_object(); }
bool JsonInput::IsArray() const { return NodeOf(_node).is_array(); }

// The result keeps a pointer to this cursor and a view of the key, so both must outlive it.
std::optional<JsonInput> JsonInput::Member(std::string_view key) const {
  const Dom& node = NodeOf(_node);
  if (!node.is_object()) return std::nullopt;
  auto found = node.find(std::string(key));
  if (found == node.end()) return std::nullopt;
  return JsonInput(&*found, this, key, 0, _errors);
}

// Unlike JsonValue::Size, this gives 0 for an object, whose members are reached through
// ForEachMember.
size_t JsonInput::Size() const { return NodeOf(_node).is_array() ? NodeOf(_node).size() : 0; }

JsonInput JsonInput::Element(size_t index) const {
  // The index is not checked and must be below Size(). The default string_view has a null data
  // pointer, which is how Path tells an element from a member.
  return JsonInput(&NodeOf(_node)[index], this, std::string_view(), index, _errors);
}

void JsonInput::ForEachMember(void (*visit)(void*, std::string_view, const JsonInput&), void* context) const {
  const Dom& node = NodeOf(_node);
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end(); ++it) {
    // This refers to the key stored in the tree, so the view given to the visitor does not dangle
    // during the call.
    const std::string& key = it.key();
    visit(context, key, JsonInput(&*it, this, key, 0, _errors));
  }
}

bool JsonInput::Read(bool& value) const {
  const Dom& node = NodeOf(_node);
  if (!node.is_boolean()) {
    FailExpected("a boolean");
    return false;
  }
  value = node.get<bool>();
  return true;
}

bool JsonInput::ReadInteger(int64_t& value, int64_t min, int64_t max) const {
  const Dom& node = NodeOf(_node);
  // The minimum is not compared here: callers pass one of zero or less, and a non-negative
  // maximum. For an int8_t field, 300 exceeds 127 and fails, leaving the value as it was.
  if (node.is_number_unsigned()) {
    auto raw = node.get<uint64_t>();
    if (raw > static_cast<uint64_t>(max)) {
      Fail(fmt::format("{} is out of range", raw));
      return false;
    }
    value = static_cast<int64_t>(raw);
    return true;
  }
  // Reached by negative numbers from parsed text, and by signed integers of either sign set from
  // code.
  if (node.is_number_integer()) {
    auto raw = node.get<int64_t>();
    if (raw < min || raw > max) {
      Fail(fmt::format("{} is out of range", raw));
      return false;
    }
    value = raw;
    return true;
  }
  if (node.is_number_float()) {
    // Writers that keep every number as a double write whole numbers as 3.0.
    double raw = node.get<double>();
    // 3.0 equals its truncation and is stored as 3, while 3.5 truncates to 3 and is refused.
    if (raw == std::trunc(raw) && raw >= static_cast<double>(min) && raw <= static_cast<double>(max)) {
      value = static_cast<int64_t>(raw);
      return true;
    }
    Fail(fmt::format("expected an integer, got {}", ShortestText(raw)));
    return false;
  }
  FailExpected("an integer");
  return false;
}

bool JsonInput::ReadUnsigned(uint64_t& value, uint64_t max) const {
  const Dom& node = NodeOf(_node);
  // Handled apart so that values above the int64_t maximum still fit a uint64_t field.
  if (node.is_number_unsigned()) {
    auto raw = node.get<uint64_t>();
    if (raw > max) {
      Fail(fmt::format("{} is out of range", raw));
      return false;
    }
    value = raw;
    return true;
  }
  int64_t raw = 0;
  // The minimum of 0 turns negative numbers away, and the maximum is capped so that the cast to
  // int64_t cannot wrap. ReadInteger has already recorded the error when it fails.
  if (!ReadInteger(raw, 0, static_cast<int64_t>(std::min<uint64_t>(max, std::numeric_limits<int64_t>::max())))) {
    return false;
  }
  value = static_cast<uint64_t>(raw);
  return true;
}

bool JsonInput::Read(float& value) const {
  double wide = 0;
  if (!Read(wide)) return false;
  // Checked while still a double, because narrowing an out-of-range value is undefined. 1e39 fails
  // here; a float's maximum is about 3.4e38.
  if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
    Fail(fmt::format("{} is out of range for a float", ShortestText(wide)));
    return false;
  }
  value = static_cast<float>(wide);
  return true;
}

bool JsonInput::Read(double& value) const {
  const Dom& node = NodeOf(_node);
  if (!node.is_number()) {
    FailExpected("a number");
    return false;
  }
  value = node.get<double>();
  return true;
}

bool JsonInput::Read(std::string& value) const {
  const Dom& node = NodeOf(_node);
  if (!node.is_string()) {
    FailExpected("text");
    return false;
  }
  value = node.get<std::string>();
  return true;
}

bool JsonInput::Read(JsonValue& value) const {
  // Copies the whole subtree whatever its kind, so this overload cannot fail.
  value._impl->dom = NodeOf(_node);
  return true;
}

void JsonInput::Fail(std::string_view problem) const {
  // The count rises even when the text is dropped: JsonFieldReader compares it before and after a
  // read to see whether that read failed.
  if (_errors->count++ > 0) return;
  std::string path = Path();
  _errors->first = path.empty() ? std::string(problem) : fmt::format("{}: {}", path, problem);
}

void JsonInput::FailExpected(std::string_view what) const {
  Fail(fmt::format("expected {}, got {}", what, KindName(NodeOf(_node))));
}

// Builds the path from the root down by recursion. For scenes[2].duration the root gives nothing,
// then "scenes", "[2]" and ".duration" are appended in turn.
std::string JsonInput::Path() const {
  if (!_parent) return {};
  std::string path = _parent->Path();
  if (_key.data()) {
    if (!path.empty()) path += '.';
    path += _key;
  } else {
    path += fmt::format("[{}]", _index);
  }
  return path;
}

// ---- JsonOutput

JsonOutput::JsonOutput(JsonValue& root) : _node(&root._impl->dom) {}

void JsonOutput::Null() const { NodeOf(_node) = nullptr; }
void JsonOutput::Write(bool value) const { NodeOf(_node) = value; }
void JsonOutput::WriteInteger(int64_t value) const { NodeOf(_node) = value; }
void JsonOutput::WriteUnsigned(uint64_t value) const { NodeOf(_node) = value; }

void JsonOutput::Write(float value) const {
  // The finite check must precede the widening, which goes through text and back.
  if (std::isfinite(value))
    NodeOf(_node) = WidenForWriting(value);
  else
    Null();
}

void JsonOutput::Write(double value) const {
  if (std::isfinite(value))
    NodeOf(_node) = value;
  else
    Null();
}

void JsonOutput::Write(std::string_view value) const { NodeOf(_node) = std::string(value); }
void JsonOutput::Write(const JsonValue& value) const { NodeOf(_node) = value._impl->dom; }
void JsonOutput::BeginObject() const { NodeOf(_node) = Dom::object(); }
void JsonOutput::BeginArray() const { NodeOf(_node) = Dom::array(); }

JsonOutput JsonOutput::Member(std::string_view key) const {
  // Turns a null node into an object and adds a missing key as null; an existing key yields its
  // present node, to be overwritten.
  Dom& member = NodeOf(_node)[std::string(key)];
  return JsonOutput(static_cast<void*>(&member));
}

JsonOutput JsonOutput::PushElement() const {
  Dom& node = NodeOf(_node);
  // The element starts as null and stays so if nothing is written to it. Adding another may move
  // the array's storage and leave earlier element cursors dangling.
  node.push_back(nullptr);
  return JsonOutput(static_cast<void*>(&node.back()));
}

}  // namespace lorimend
