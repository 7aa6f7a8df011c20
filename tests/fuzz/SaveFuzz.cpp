// Any bytes at all are a stored save document, read as the save manager reads it at launch. A document that reads
// must come back unchanged from the save it is written into next: what the player had is what the next launch has.
// None of it may crash, hang or leak.

#include "engine/core/Json.h"
#include "game/state/GameData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorimend;
  std::string error;
  std::optional<GameData> loaded =
      ParseJson<GameData>(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!loaded) return 0;
  const std::string saved = WriteJson(*loaded);
  std::optional<GameData> relaunched = ParseJson<GameData>(saved, &error);
  if (!relaunched || WriteJson(*relaunched) != saved) std::abort();
  return 0;
}
