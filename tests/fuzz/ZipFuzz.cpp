// Any bytes at all are a downloaded package, opened as the game opens chapter and theme packages: checked as the
// predownloader checks a staged zip, extracted with the one extractor into a folder that already holds a symbolic
// link out of it, one entry recovered on its own, and the chapter JSON and theme manifest read from what came out.
// None of it may crash, hang or leak, and nothing may be written outside the package's folder.

#include "engine/io/Files.h"
#include "engine/io/Zip.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/themes/ThemeManifest.h"
#include "game/themes/ThemeService.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace lorimend;

constexpr float CHAPTER_ID = 1;
// A link the package's own folder already holds, pointing at a folder beside it that must stay empty.
constexpr const char* PLANTED_LINK = "Videos";

fs::path workRoot;

fs::path Package() { return workRoot / "package.zip"; }
fs::path Folder() { return workRoot / "extracted"; }
fs::path Outside() { return workRoot / "outside"; }
fs::path Recovered() { return workRoot / "recovered" / "chapter.json"; }

void Prepare(const uint8_t* data, size_t size) {
  fs::remove_all(Folder());
  fs::remove_all(Outside());
  fs::remove_all(Recovered().parent_path());
  fs::create_directories(Folder());
  fs::create_directories(Outside());
  fs::create_directories(Recovered().parent_path());
  fs::create_directory_symlink(Outside(), Folder() / PLANTED_LINK);
  std::ofstream(Package(), std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
}

// What the game reads from an extracted package.
void ReadExtracted() {
  std::string error;
  for (const std::string& name : ChapterPackage::ChapterJsonNames(CHAPTER_ID)) {
    if (std::optional<std::string> text = Files::Read(Folder() / name)) {
      (void)ChapterPackage::ParseChapter(ChapterPackage::StripBom(*text), &error);
      break;
    }
  }
  if (std::optional<std::string> text = Files::Read(Folder() / ThemeService::MANIFEST_FILE_NAME)) {
    (void)ThemeManifest::Parse(*text, error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  workRoot = fs::temp_directory_path() / ("lorimend-zip-fuzz-" + std::to_string(getpid()));
  fs::create_directories(workRoot);
  std::atexit([] { fs::remove_all(workRoot); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare(data, size);
  if (!ChapterPredownloader::IsValidZip(Package())) return 0;
  // Extraction runs off the main thread in the game, and says so when it does not.
  ZipResult extracted;
  std::thread worker([&extracted] { extracted = Zip::ExtractNow(Package(), Folder(), {}, CancelToken()); });
  worker.join();
  if (!fs::is_empty(Outside())) std::abort();
  for (const auto& entry : fs::directory_iterator(workRoot)) {
    if (entry.path() != Package() && entry.path() != Folder() && entry.path() != Outside() &&
        entry.path() != Recovered().parent_path()) {
      std::abort();
    }
  }
  if (extracted.Ok()) ReadExtracted();
  (void)Zip::ExtractEntry(Package(), "chapter.json", Recovered());
  return 0;
}
