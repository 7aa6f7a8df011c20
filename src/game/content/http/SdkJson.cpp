/*
 * Looks up a member by key and converts it to the type asked for, giving the fallback or an empty
 * result instead of an error when that cannot be done. Texts go through TextOf, which is also what
 * the map and list getters use, so a number or flag reads the same in each of them. Numbers
 * written as text go through ParseNumber, which takes the whole text or nothing.
 */
#include "game/content/http/SdkJson.h"

#include "engine/core/Format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lorimend {
namespace {

constexpr std::string_view ENGLISH = "en";

// The result points into the caller's text and must not outlive it. The casts matter because
// isspace is undefined for a negative char.
std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Scalars by their text; objects and arrays as JSON.
std::optional<std::string> TextOf(const JsonValue& value) {
  switch (value.GetKind()) {
    case JsonValue::Kind::Null:
      // None, not an empty text, so that callers can skip a null or use their fallback.
      return std::nullopt;
    case JsonValue::Kind::Bool:
      return std::string(BoolText(*value.AsBool()));
    case JsonValue::Kind::Integer:
      return std::to_string(*value.AsInt());
    case JsonValue::Kind::Float:
      return ShortestText(*value.AsDouble());
    case JsonValue::Kind::String:
      return value.AsString();
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object:
      break;
  }
  return value.Write();
}

// Checks the kind without converting: a text that holds JSON is not taken for an object.
std::optional<JsonValue> MemberOfKind(const JsonValue& map, std::string_view key, JsonValue::Kind kind) {
  auto member = map.Get(key);
  if (!member || member->GetKind() != kind) return std::nullopt;
  return member;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first. The end
// check refuses leftovers: " +12 " gives 12, but "12px" gives none, and so does "3.5" read as an
// integer. A number out of range gives none too.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = TrimmedView(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<JsonValue> SdkJson::Parse(std::string_view json) {
  if (json.empty()) return std::nullopt;
  auto document = JsonValue::Parse(json);
  if (!document || !document->IsObject()) return std::nullopt;
  return document;
}

std::optional<JsonValue> SdkJson::Obj(const JsonValue& map, std::string_view key) {
  return MemberOfKind(map, key, JsonValue::Kind::Object);
}

std::optional<JsonValue> SdkJson::Arr(const JsonValue& map, std::string_view key) {
  return MemberOfKind(map, key, JsonValue::Kind::Array);
}

std::string SdkJson::Str(const JsonValue& map, std::string_view key, std::string fallback) {
  auto value = map.Get(key);
  if (!value || value->IsNull()) return fallback;
  if (value->IsObject()) {
    // A null "en" counts as absent: {"en": null, "fr": "Bonjour"} gives "Bonjour".
    if (auto english = value->Get(ENGLISH); english && !english->IsNull()) return TextOf(*english).value_or(fallback);
    for (const std::string& language : value->Keys()) {
      if (auto text = TextOf(*value->Get(language))) return *text;
    }
    // The object is empty or holds nothing but nulls.
    return fallback;
  }
  if (value->IsArray()) return fallback;
  return TextOf(*value).value_or(fallback);
}

int32_t SdkJson::Int(const JsonValue& map, std::string_view key, int32_t fallback) {
  auto value = map.Get(key);
  if (!value) return fallback;
  switch (value->GetKind()) {
    // For example, 4294967297 is 2^32 + 1 and comes out as 1.
    case JsonValue::Kind::Integer:
      // Cut to 32 bits, as a wider integer is read into a narrower one.
      return static_cast<int32_t>(static_cast<uint32_t>(*value->AsInt()));
    case JsonValue::Kind::Float:
      // A plain cast of a double outside the target's range would be undefined, hence the helper.
      return SaturatingInt(*value->AsDouble());
    case JsonValue::Kind::String:
      // Text must spell a whole number: "7" gives 7, "7.5" the fallback.
      return ParseNumber<int32_t>(*value->AsString()).value_or(fallback);
    default:
      return fallback;
  }
}

float SdkJson::Float(const JsonValue& map, std::string_view key, float fallback) {
  auto value = map.Get(key);
  if (!value) return fallback;
  if (auto number = value->AsDouble()) return static_cast<float>(*number);
  if (auto text = value->AsString()) {
    auto parsed = ParseNumber<float>(*text);
    // from_chars also reads "inf" and "nan" as numbers; those end in the fallback.
    if (parsed && std::isfinite(*parsed)) return *parsed;
  }
  return fallback;
}

bool SdkJson::Bool(const JsonValue& map, std::string_view key, bool fallback) {
  auto value = map.Get(key);
  if (!value) return fallback;
  if (auto flag = value->AsBool()) return *flag;
  auto text = value->AsString();
  if (!text) return fallback;
  std::string lower;
  // Blanks and case are ignored, so " TRUE " is true, while the text "1" or "yes" gives the
  // fallback.
  for (char c : TrimmedView(*text)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return fallback;
}

std::map<std::string, std::string> SdkJson::StrMap(const JsonValue& map, std::string_view key) {
  std::map<std::string, std::string> texts;
  auto object = Obj(map, key);
  if (!object) return texts;
  for (const std::string& name : object->Keys()) {
    if (auto text = TextOf(*object->Get(name))) texts.emplace(name, std::move(*text));
  }
  return texts;
}

std::vector<std::string> SdkJson::StrList(const JsonValue& map, std::string_view key) {
  std::vector<std::string> texts;
  auto array = Arr(map, key);
  if (!array) return texts;
  for (size_t index = 0; index < array->Size(); ++index) {
    // Skipped nulls close up the list, so positions can differ from the array's: ["a", null, 3]
    // gives "a", "3".
    if (auto text = TextOf(*array->At(index))) texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace lorimend
