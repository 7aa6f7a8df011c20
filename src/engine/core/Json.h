#pragma once
// Maps plain records to JSON and back by field name, in declaration order. A record lists its fields once:
//
//   struct Entry {
//     float chapterId = 0;
//     std::string url;
//     std::vector<Item> items;
//     template <typename Visitor>
//     void Fields(Visitor& v) {
//       v("chapterId", chapterId);
//       v("url", url);
//       v("items", items);
//     }
//   };
//   std::optional<Entry> entry = ParseJson<Entry>(text, &error);
//   std::string text = WriteJson(*entry);
//
// Fields may be bool, any integer, float, double, std::string, an enum (as its integer), std::optional, std::vector,
// std::map with text keys, another record, or a JsonValue for free-form data.
//
// Reading rules, the same everywhere: a key that is absent or null keeps the field's default; keys that name no
// field are ignored; a null element of a list or map reads as a default element (none, for optional elements). A
// value of the wrong type, or a number that does not fit its field (a whole number written as 3.0 fits an integer),
// is an error naming the field's path ("scenes[2].duration: expected a number"); every other field is still read,
// and the bad one keeps its default, so a caller that prefers a partly read record may keep it. Nesting deeper than
// MAX_JSON_DEPTH is rejected before anything is read. Floats are 32-bit and written in their shortest form; NaN and
// infinity are written as null.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lorimend {

inline constexpr int MAX_JSON_DEPTH = 64;

// A free-form JSON value: null, boolean, number, text, array or object (keys keep their order).
class JsonValue {
 public:
  enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

  JsonValue();
  JsonValue(bool value);              // NOLINT(google-explicit-constructor)
  JsonValue(int value);               // NOLINT(google-explicit-constructor)
  JsonValue(int64_t value);           // NOLINT(google-explicit-constructor)
  JsonValue(double value);            // NOLINT(google-explicit-constructor)
  JsonValue(std::string_view value);  // NOLINT(google-explicit-constructor)
  JsonValue(const char* value);       // NOLINT(google-explicit-constructor)
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

  static JsonValue Object();
  static JsonValue Array();
  // None for text that is not JSON, or nests deeper than MAX_JSON_DEPTH; the error says where and why.
  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<JsonValue> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // Text with invalid UTF-8 is written with U+FFFD in place of the bad bytes.
  std::string Write(bool pretty = false) const;

  Kind GetKind() const;
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsObject() const { return GetKind() == Kind::Object; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  // None when the value is of another kind. AsDouble reads integers too.
  std::optional<bool> AsBool() const;
  std::optional<int64_t> AsInt() const;
  std::optional<double> AsDouble() const;
  std::optional<std::string> AsString() const;

  // Objects and arrays: the number of members or elements; 0 for anything else.
  size_t Size() const;
  // Object members in order; empty for anything else.
  std::vector<std::string> Keys() const;
  bool Contains(std::string_view key) const;
  // A copy of a member, or none.
  std::optional<JsonValue> Get(std::string_view key) const;
  // Makes a null value an object first; ignored on other kinds.
  void Set(std::string_view key, JsonValue value);
  bool Remove(std::string_view key);
  // A copy of an element, or none past the end.
  std::optional<JsonValue> At(size_t index) const;
  // Makes a null value an array first; ignored on other kinds.
  void Push(JsonValue value);

  // Applies a JSON merge patch: objects merge member by member, null removes a member, anything else replaces.
  void MergePatch(const JsonValue& patch);

  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  friend class JsonInput;
  friend class JsonOutput;
  struct Impl;
  explicit JsonValue(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

// The first problem met while reading, and how many there were.
struct JsonErrors {
  std::string first;
  int count = 0;
};

// A place in a parsed document while a record is read from it, with the way back for error paths.
class JsonInput {
 public:
  JsonInput(const JsonValue& root, JsonErrors& errors);

  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  // None for an absent key (or when this is no object).
  std::optional<JsonInput> Member(std::string_view key) const;
  size_t Size() const;
  JsonInput Element(size_t index) const;
  // Calls visit(context, key, member) for each member in order.
  void ForEachMember(void (*visit)(void* context, std::string_view key, const JsonInput& member), void* context) const;

  // Each answers false, and records an error naming this place, when the value does not fit.
  bool Read(bool& value) const;
  bool ReadInteger(int64_t& value, int64_t min, int64_t max) const;
  bool ReadUnsigned(uint64_t& value, uint64_t max) const;
  bool Read(float& value) const;
  bool Read(double& value) const;
  bool Read(std::string& value) const;
  bool Read(JsonValue& value) const;
  void Fail(std::string_view problem) const;
  // "expected <what>, got <what this is>".
  void FailExpected(std::string_view what) const;
  int ErrorCount() const { return _errors->count; }

 private:
  JsonInput(const void* node, const JsonInput* parent, std::string_view key, size_t index, JsonErrors* errors)
      : _node(node), _parent(parent), _key(key), _index(index), _errors(errors) {}
  std::string Path() const;

  const void* _node;
  const JsonInput* _parent = nullptr;
  std::string_view _key;
  size_t _index = 0;
  JsonErrors* _errors;
};

// A place in a document being built; each write fills it once.
class JsonOutput {
 public:
  explicit JsonOutput(JsonValue& root);

  void Null() const;
  void Write(bool value) const;
  void WriteInteger(int64_t value) const;
  void WriteUnsigned(uint64_t value) const;
  void Write(float value) const;
  void Write(double value) const;
  void Write(std::string_view value) const;
  void Write(const JsonValue& value) const;
  // Turns this place into an empty object or array; members and elements are added after.
  void BeginObject() const;
  void BeginArray() const;
  // Valid until the next member or element is added to the same object or array.
  JsonOutput Member(std::string_view key) const;
  JsonOutput PushElement() const;

 private:
  explicit JsonOutput(void* node) : _node(node) {}
  void* _node;
};

namespace detail {

struct JsonFieldProbe {
  template <typename T>
  void operator()(const char*, T&) {}
};

template <typename T>
concept JsonRecord = requires(T& record, JsonFieldProbe& probe) { record.Fields(probe); };

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace detail

template <typename T>
void ReadJsonValue(const JsonInput& in, T& value);
template <typename T>
void WriteJsonValue(const JsonOutput& out, const T& value);

namespace detail {

class JsonFieldReader {
 public:
  explicit JsonFieldReader(const JsonInput& in) : _in(in) {}
  template <typename T>
  void operator()(const char* key, T& field) {
    auto member = _in.Member(key);
    if (!member || member->IsNull()) return;
    if constexpr (IsOptional<T>::value) {
      // A wrong value leaves the field as it was, engaged or not.
      auto read = field.value_or(typename T::value_type{});
      int before = member->ErrorCount();
      ReadJsonValue(*member, read);
      if (member->ErrorCount() == before) field = std::move(read);
    } else {
      ReadJsonValue(*member, field);
    }
  }

 private:
  const JsonInput& _in;
};

class JsonFieldWriter {
 public:
  explicit JsonFieldWriter(const JsonOutput& out) : _out(out) {}
  // Fields are taken by reference to share the record's one field list; writing never changes them.
  template <typename T>
  void operator()(const char* key, T& field) {
    if constexpr (IsOptional<T>::value) {
      if (!field) return;
    }
    WriteJsonValue(_out.Member(key), field);
  }

 private:
  const JsonOutput& _out;
};

// Reads one element of a list or map: null gives a default element.
template <typename T>
T ReadElement(const JsonInput& in) {
  T element{};
  if (in.IsNull()) return element;
  if constexpr (IsOptional<T>::value) {
    element.emplace();
    ReadJsonValue(in, *element);
  } else {
    ReadJsonValue(in, element);
  }
  return element;
}

}  // namespace detail

template <typename T>
void ReadJsonValue(const JsonInput& in, T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T> || std::is_same_v<T, std::string> ||
                std::is_same_v<T, JsonValue>) {
    in.Read(value);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    ReadJsonValue(in, raw);
    if (!in.IsNull()) value = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    int64_t raw = 0;
    if (in.ReadInteger(raw, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) {
      value = static_cast<T>(raw);
    }
  } else if constexpr (std::is_integral_v<T>) {
    uint64_t raw = 0;
    if (in.ReadUnsigned(raw, std::numeric_limits<T>::max())) value = static_cast<T>(raw);
  } else if constexpr (detail::IsOptional<T>::value) {
    value = detail::ReadElement<T>(in);
  } else if constexpr (requires {
                         typename T::value_type;
                         value.push_back(std::declval<typename T::value_type>());
                       }) {
    if (!in.IsArray()) return in.FailExpected("an array");
    value.clear();
    for (size_t index = 0; index < in.Size(); ++index) {
      value.push_back(detail::ReadElement<typename T::value_type>(in.Element(index)));
    }
  } else if constexpr (requires { typename T::mapped_type; }) {
    static_assert(std::is_same_v<typename T::key_type, std::string>, "maps read from JSON have text keys");
    if (!in.IsObject()) return in.FailExpected("an object");
    value.clear();
    in.ForEachMember(
        [](void* context, std::string_view key, const JsonInput& member) {
          static_cast<T*>(context)->insert_or_assign(std::string(key),
                                                     detail::ReadElement<typename T::mapped_type>(member));
        },
        &value);
  } else {
    static_assert(detail::JsonRecord<T>, "a record read from JSON lists its fields in Fields(visitor)");
    if (!in.IsObject()) return in.FailExpected("an object");
    detail::JsonFieldReader reader(in);
    value.Fields(reader);
  }
}

template <typename T>
void WriteJsonValue(const JsonOutput& out, const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T> || std::is_same_v<T, JsonValue>) {
    out.Write(value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out.Write(std::string_view(value));
  } else if constexpr (std::is_enum_v<T>) {
    WriteJsonValue(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    out.WriteInteger(value);
  } else if constexpr (std::is_integral_v<T>) {
    out.WriteUnsigned(value);
  } else if constexpr (detail::IsOptional<T>::value) {
    if (value)
      WriteJsonValue(out, *value);
    else
      out.Null();
  } else if constexpr (requires { typename T::mapped_type; }) {
    out.BeginObject();
    for (const auto& [key, element] : value) WriteJsonValue(out.Member(key), element);
  } else if constexpr (requires {
                         typename T::value_type;
                         value.begin();
                       }) {
    out.BeginArray();
    for (const auto& element : value) WriteJsonValue(out.PushElement(), element);
  } else {
    static_assert(detail::JsonRecord<T>, "a record written as JSON lists its fields in Fields(visitor)");
    out.BeginObject();
    detail::JsonFieldWriter writer(out);
    const_cast<T&>(value).Fields(writer);
  }
}

// Reads a parsed document into a record that holds its defaults. False on the first problem (see the rules above).
template <typename T>
bool FromJsonValue(const JsonValue& document, T& value, std::string* error = nullptr) {
  JsonErrors errors;
  ReadJsonValue(JsonInput(document, errors), value);
  if (error) *error = errors.first;
  return errors.count == 0;
}

template <typename T>
bool ReadJson(std::string_view text, T& value, std::string* error = nullptr) {
  auto document = JsonValue::Parse(text, error);
  return document && FromJsonValue(*document, value, error);
}

// A default record with the text read into it; none on any problem.
template <typename T>
std::optional<T> ParseJson(std::string_view text, std::string* error = nullptr) {
  T value{};
  if (!ReadJson(text, value, error)) return std::nullopt;
  return value;
}

template <typename T>
JsonValue ToJsonValue(const T& value) {
  JsonValue document;
  WriteJsonValue(JsonOutput(document), value);
  return document;
}

template <typename T>
std::string WriteJson(const T& value, bool pretty = false) {
  return ToJsonValue(value).Write(pretty);
}

}  // namespace lorimend
