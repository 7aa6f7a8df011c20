#pragma once
// The parameters of an analytics or attribution call: text keys, each with a text, 32-bit integer, double or
// boolean value, kept in the order they were first set, as backends that care about order receive them. An empty map
// stands for a call without parameters.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lorimend::services {

// Other integer types are refused at compile time rather than silently turned into one of these.
class ParameterValue {
 public:
  using Variant = std::variant<std::string, int32_t, double, bool>;

  ParameterValue(std::string text) : _value(std::move(text)) {}         // NOLINT(google-explicit-constructor)
  ParameterValue(std::string_view text) : _value(std::string(text)) {}  // NOLINT(google-explicit-constructor)
  ParameterValue(const char* text) : _value(std::string(text)) {}       // NOLINT(google-explicit-constructor)
  ParameterValue(int32_t value) : _value(value) {}                      // NOLINT(google-explicit-constructor)
  ParameterValue(double value) : _value(value) {}                       // NOLINT(google-explicit-constructor)
  ParameterValue(bool value) : _value(value) {}                         // NOLINT(google-explicit-constructor)

  const Variant& Value() const { return _value; }
  friend bool operator==(const ParameterValue&, const ParameterValue&) = default;

 private:
  Variant _value;
};

class ParameterMap {
 public:
  struct Entry {
    Entry(std::string_view key, ParameterValue value) : key(key), value(std::move(value)) {}
    std::string key;
    ParameterValue value;
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  ParameterMap() = default;
  // A repeated key keeps its first place and its last value.
  ParameterMap(std::initializer_list<Entry> entries);

  // Replaces the value of a key that is present, in its place; appends a new key.
  void Set(std::string_view key, ParameterValue value);
  // Null when the key is absent.
  const ParameterValue* Find(std::string_view key) const;

  bool Empty() const { return _entries.empty(); }
  size_t Size() const { return _entries.size(); }
  std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return _entries.end(); }

  friend bool operator==(const ParameterMap&, const ParameterMap&) = default;

 private:
  std::vector<Entry> _entries;
};

}  // namespace lorimend::services
