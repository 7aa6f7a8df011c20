/*
 * Turns a cover address into a shared sprite, trying memory, then the disk, then the network.
 * GetSprite resolves the address and answers from the kept sprites, the known failures or a load
 * already under way; otherwise it runs EnsureSprite, which reads or downloads the file and records
 * the outcome. The three tables are keyed by the resolved address alone, and the story id only
 * chooses the disk folder. A recorded failure stands until Invalidate is called or the component
 * is destroyed.
 */
#include "game/content/covers/CoverArtCache.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "game/content/StoryIdKey.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/covers/ImageSignature.h"
#include "game/content/http/SdkHttp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <utility>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr size_t MAX_EXTENSION_LENGTH = 8;
constexpr std::string_view FALLBACK_EXTENSION = ".bin";

Ref<CoverArtCache>& TheInstance() {
  static Ref<CoverArtCache> instance;
  return instance;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The length is compared first because std::equal would otherwise read past the end of a shorter
  // text.
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// FNV-1a, 64 bits: the same name for the same address in every run and build.
uint64_t StableHash(std::string_view text) {
  constexpr uint64_t OFFSET_BASIS = 14695981039346656037ull;
  constexpr uint64_t PRIME = 1099511628211ull;
  uint64_t hash = OFFSET_BASIS;
  // The cast keeps bytes from 0x80 up from being sign-extended, which would give other hashes
  // where char is signed.
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * PRIME;
  return hash;
}

// The extension of the address's last path segment (query and fragment aside), when it is a short plain one.
std::string_view Extension(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  // Without a slash find_last_of returns npos, and adding 1 wraps to 0, so the whole text is the
  // segment. "a/cover.PNG?v=2" gives ".PNG", while "a/v1.2/cover" gives ".bin" because the dot
  // lies in a folder name.
  std::string_view segment = url.substr(url.find_last_of('/') + 1);
  size_t dot = segment.find_last_of('.');
  if (dot == std::string_view::npos) return FALLBACK_EXTENSION;
  std::string_view extension = segment.substr(dot);
  // The limit includes the dot, so at most seven letters or digits may follow it. A lone trailing
  // dot is refused too.
  bool plain = extension.size() > 1 && extension.size() <= MAX_EXTENSION_LENGTH &&
               std::all_of(extension.begin() + 1, extension.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  return plain ? extension : FALLBACK_EXTENSION;
}

std::string FileName(const fs::path& path) { return path.filename().string(); }

// The sprite of an image file on disk; null for a file that is missing, no PNG, JPEG, GIF or WEBP by its first
// bytes, or that does not decode.
struct DiskImage {
  // The flags tell how far reading got, so the caller can tell a missing file from a wrong one,
  // and a wrong one from an image that does not decode.
  bool present = false;
  bool looksLikeImage = false;
  std::shared_ptr<Sprite> sprite;
};

DiskImage ReadDiskImage(const fs::path& path) {
  DiskImage image;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return image;
  // Set before the read, so a file that exists but cannot be read still counts as present and is
  // cleared away by EnsureSprite.
  image.present = true;
  std::optional<std::string> bytes = Files::Read(path);
  if (!bytes) return image;
  std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  image.looksLikeImage = ImageSignature::IsLikelyImage(data);
  if (!image.looksLikeImage) return image;
  ImageResult decoded = ImageLoader::Decode(data);
  if (!decoded) return image;
  Sprite::Options options;
  options.name = FileName(path);
  image.sprite = Sprite::FromBitmap(*decoded.bitmap, options);
  return image;
}

void DeleteQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

CoverArtCache* CoverArtCache::Instance() { return TheInstance().Get(); }

void CoverArtCache::OnCreate() {
  if (TheInstance() && TheInstance().Get() != this) {
    // A second cache removes its whole node and returns before registering, so the first one stays
    // the resolved instance.
    GetNode().Destroy();
    return;
  }
  TheInstance() = *this;
  DependencyResolver::Register(*this);
}

void CoverArtCache::OnDestroy() {
  // Whoever waits on a load that can no longer finish hears null rather than nothing at all.
  auto pending = std::exchange(_inFlight, {});
  // The loop walks a map already detached from the member, so a waiter that leads back into
  // GetSprite cannot change it during the walk.
  for (auto& [url, completion] : pending) completion.Complete(nullptr);
  _spriteByUrl.clear();
  _knownBad.clear();
}

std::string CoverArtCache::ResolveUrl(std::string_view urlOrRelative) {
  if (urlOrRelative.empty()) return {};
  if (StartsWithIgnoringCase(urlOrRelative, "http://") || StartsWithIgnoringCase(urlOrRelative, "https://")) {
    return std::string(urlOrRelative);
  }
  const R2CloudConfig* config = DependencyResolver::Resolve<R2CloudConfig>();
  std::string base = config ? config->EnvironmentBaseUrl() : std::string();
  // With no base address the relative text is returned unchanged and becomes the key. Once a base
  // is known the same input gets a different key, so a failure recorded under the bare text no
  // longer blocks it.
  if (base.empty()) return std::string(urlOrRelative);
  while (!base.empty() && base.back() == '/') base.pop_back();
  while (!urlOrRelative.empty() && urlOrRelative.front() == '/') urlOrRelative.remove_prefix(1);
  // Slashes were stripped from both sides, so "base//" and "/a.png" join as "base/a.png".
  return base + "/" + std::string(urlOrRelative);
}

// The name is the hash as 16 zero-padded hex digits plus the extension. The hash covers the whole
// address, query included, so "a.png?v=1" and "a.png?v=2" get separate files. None is returned
// when a join is refused.
std::optional<fs::path> CoverArtCache::DiskPath(std::string_view storyId, std::string_view url) {
  fs::path folder = Folders::Get().Persistent() / FOLDER_NAME;
  std::string storyFolder = StoryFolderName(storyId);
  if (!storyFolder.empty()) {
    auto joined = Folders::SafeJoin(folder, storyFolder);
    if (!joined) return std::nullopt;
    folder = *joined;
  }
  return Folders::SafeJoin(folder, fmt::format("{:016x}{}", StableHash(url), Extension(url)));
}

Task<std::shared_ptr<Sprite>> CoverArtCache::GetSprite(std::string storyId, std::string urlOrRelative) {
  if (urlOrRelative.empty()) co_return nullptr;
  std::string url = ResolveUrl(urlOrRelative);
  if (auto found = _spriteByUrl.find(url); found != _spriteByUrl.end()) {
    // A sprite whose device has gone is made again.
    if (found->second->GetTexture()->IsLive()) co_return found->second;
    _spriteByUrl.erase(found);
  }
  if (_knownBad.contains(url)) co_return nullptr;
  if (auto flight = _inFlight.find(url); flight != _inFlight.end()) {
    // The completion is copied because the map entry may be erased while this caller is suspended.
    // A caller with another story id joins as well, so the file lands only in the folder of the
    // first.
    Completion<std::shared_ptr<Sprite>> shared = flight->second;
    co_return co_await shared;
  }

  Completion<std::shared_ptr<Sprite>> pending;
  // Entered before the first suspension, so requests for this address that arrive during the load
  // join it instead of starting a second download.
  _inFlight.emplace(url, pending);
  std::shared_ptr<Sprite> sprite;
  try {
    sprite = co_await Run(EnsureSprite(storyId, url));
  } catch (...) {
    // An exception leaves no mark among the known failures, so a later request tries again;
    // waiters of this load receive null.
    Log::Warning("[CoverArtCache] GetSprite failed for {}: {}", url, DescribeError(std::current_exception()));
  }
  pending.Complete(sprite);
  // By now EnsureSprite has recorded its sprite or failure, so a request made after the removal
  // finds that answer without loading again.
  _inFlight.erase(url);
  co_return sprite;
}

Task<std::shared_ptr<Sprite>> CoverArtCache::EnsureSprite(std::string storyId, std::string url) {
  std::optional<fs::path> path = DiskPath(storyId, url);
  if (!path) {
    Log::Warning("[CoverArtCache] no cache file can be named for {}", url);
    _knownBad.insert(url);
    co_return nullptr;
  }
  DiskImage cached = ReadDiskImage(*path);
  if (cached.sprite) co_return Keep(url, cached.sprite);
  // A file that gave no sprite is removed before the download, so the file check afterwards does
  // not find the old one.
  if (cached.present) DeleteQuietly(*path);

  Result<bool> download =
      co_await SdkHttp::DownloadFileAsync(url, path->string(), DOWNLOAD_TIMEOUT_SECONDS, DOWNLOAD_ATTEMPTS);
  std::error_code error;
  if (!download.Ok() || !fs::is_regular_file(*path, error)) {
    Log::Warning("[CoverArtCache] cover download failed: {} ({} {})", url, SdkErrorKindName(download.Kind()),
                 download.Message());
    _knownBad.insert(url);
    co_return nullptr;
  }
  DiskImage downloaded = ReadDiskImage(*path);
  if (downloaded.sprite) co_return Keep(url, downloaded.sprite);
  // An image that passes the signature check but does not decode stays on disk. This run skips its
  // address as a known failure; in the next, the read above finds no sprite, deletes the file and
  // downloads again.
  if (!downloaded.looksLikeImage) {
    Log::Warning("[CoverArtCache] downloaded content is not an image — dropping: {}", url);
    DeleteQuietly(*path);
  }
  _knownBad.insert(url);
  co_return nullptr;
}

std::shared_ptr<Sprite> CoverArtCache::Keep(const std::string& url, std::shared_ptr<Sprite> sprite) {
  // Overwrites any older entry for the address, so the latest sprite is the one handed out.
  _spriteByUrl.insert_or_assign(url, sprite);
  return sprite;
}

// Forgets only what memory holds. The disk file stays and is read first on the next request, and a
// load already running still records its result.
void CoverArtCache::Invalidate(std::string_view urlOrRelative) {
  if (urlOrRelative.empty()) return;
  std::string url = ResolveUrl(urlOrRelative);
  _spriteByUrl.erase(url);
  _knownBad.erase(url);
}

}  // namespace lorimend
