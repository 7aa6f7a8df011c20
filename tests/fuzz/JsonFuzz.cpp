// Any bytes at all go through the JSON reader, onto a record, through a merge patch and back out as text; none of it
// may crash, hang or leak.

#include "engine/core/Json.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

struct Item {
  std::string id;
  float delta = 0;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("delta", delta);
  }
};

struct Record {
  int32_t count = 0;
  int64_t stamp = 0;
  uint8_t small = 0;
  bool flag = false;
  double money = 0;
  std::optional<std::string> name;
  std::vector<std::optional<Item>> items;
  std::map<std::string, float> values;
  lorimend::JsonValue extra;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("count", count);
    v("stamp", stamp);
    v("small", small);
    v("flag", flag);
    v("money", money);
    v("name", name);
    v("items", items);
    v("values", values);
    v("extra", extra);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto value = lorimend::JsonValue::Parse(std::span<const uint8_t>(data, size), &error);
  if (!value) return 0;
  Record record;
  lorimend::FromJsonValue(*value, record, &error);
  (void)lorimend::WriteJson(record, true);
  lorimend::JsonValue patched = lorimend::ToJsonValue(record);
  patched.MergePatch(*value);
  (void)patched.Write();
  return 0;
}
