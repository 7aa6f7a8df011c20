/*
 * Turns the file names in a settings section into audio clips held by one shared container. Names
 * pass through a path check, then load one after another, and a list keeps just the clips that
 * loaded. A caller can await a finished container, or take an empty one at once and have it filled
 * in place later. The second way works because the object behind the shared pointer stays the same
 * while its contents are replaced.
 */
#include "game/audio/AudioClipContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/media/AudioClip.h"

#include <optional>
#include <tuple>

namespace lorimend {
namespace {

constexpr std::string_view SOUNDS_FOLDER = "sounds";

// Null for an empty name; a name that leaves the sounds folder or a file that does not load is logged.
Task<std::shared_ptr<AudioClip>> LoadSound(std::string name) {
  if (name.empty()) co_return nullptr;
  std::optional<std::filesystem::path> path = Folders::SafeJoin(Folders::Get().Assets() / SOUNDS_FOLDER, name);
  if (!path) {
    Log::Error("[AudioClipContainer] refused sound name '{}'", name);
    co_return nullptr;
  }
  std::shared_ptr<AudioClip> clip = co_await AudioClip::LoadAsync(path->string());
  if (!clip) Log::Error("[AudioClipContainer] sound '{}' did not load", name);
  co_return clip;
}

// The clips keep the order of the names, but failures are dropped, not held as null: three names
// with a bad second one give two clips. A random pick from the list therefore never lands on a
// null.
Task<std::vector<std::shared_ptr<AudioClip>>> LoadSounds(std::vector<std::string> names) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (std::string& name : names) {
    if (std::shared_ptr<AudioClip> clip = co_await LoadSound(std::move(name))) clips.push_back(std::move(clip));
  }
  co_return clips;
}

// Assigns into the existing object, so all who already hold the container see the four slots
// change together. The pointer taken by value keeps it alive during the load.
Task<> FillShipped(std::shared_ptr<AudioClipContainer> into) {
  std::shared_ptr<AudioClipContainer> loaded = co_await AudioClipContainer::LoadAsync();
  *into = std::move(*loaded);
}

}  // namespace

// Not a coroutine itself: the settings are read during the call, before the returned task is
// awaited.
Task<std::shared_ptr<AudioClipContainer>> AudioClipContainer::LoadAsync() {
  Names names;
  Settings::Read(SECTION, names);
  return LoadAsync(std::move(names));
}

Task<std::shared_ptr<AudioClipContainer>> AudioClipContainer::LoadAsync(Names names) {
  auto container = std::make_shared<AudioClipContainer>();
  container->buttonClick = co_await LoadSounds(std::move(names.buttonClick));
  container->nextButtonClick = co_await LoadSound(std::move(names.nextButtonClick));
  container->progressionSound = co_await LoadSounds(std::move(names.progressionSound));
  container->premiumChoiceSound = co_await LoadSound(std::move(names.premiumChoiceSound));
  co_return container;
}

std::shared_ptr<AudioClipContainer> AudioClipContainer::LoadShipped(Object& owner) {
  auto container = std::make_shared<AudioClipContainer>();
  std::ignore = owner.Run(FillShipped(container));
  return container;
}

}  // namespace lorimend
