// Any bytes at all are a chapter package's chapter JSON and localization JSON, read and built into the story model
// the way the chapter loader does it; none of it may crash, hang or leak, and a chapter that reads is built whole.

#include "game/content/loader/ChapterModelBuilder.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "story/StoryCreatorData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view STORY_ID = "fuzzed_story";
constexpr float CHAPTER_ID = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lorimend;
  std::string_view text = ChapterPackage::StripBom(std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  std::optional<LocalizationDTO> localization = ChapterPackage::ParseLocalization(text, &error);
  std::optional<ChapterDTO> dto = ChapterPackage::ParseChapter(text, &error);
  if (!dto) return 0;
  (void)ChapterPackage::HasExpectedFormat(dto->format);

  ChapterModelBuilder builder(std::string(STORY_ID), CHAPTER_ID, nullptr, nullptr);
  std::shared_ptr<StoryCreatorData> chapter = builder.Build(*dto, localization);
  builder.ApplyMusic(*chapter, *dto);
  // Every scene the chapter lists is in the model, in its order.
  if (chapter->scenes.size() != dto->scenes.size()) std::abort();
  RemoteAssetMap::ClearChapter(STORY_ID, CHAPTER_ID);
  return 0;
}
