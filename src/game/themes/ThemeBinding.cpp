#include "game/themes/ThemeBinding.h"

#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "game/themes/ThemeService.h"
#include "game/themes/ThemeSpriteApplier.h"
#include "game/themes/ThemeTextStyleApplier.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace lorimend {
namespace {

struct TextBinding {
  Ref<Label> label;
  ThemeTextSlotKey slotKey;
  // Kept as the owner gave it; colours do not depend on the language.
  std::string languageCode;
};

struct OwnerEntry {
  Ref<Object> owner;
  std::vector<TextBinding> texts;
  std::vector<ThemeSpriteApplier::Target> sprites;
  // Runs the owner's sprite applies, so that a release or a newer bind or apply stops them before they write.
  std::shared_ptr<Object> applies = std::make_shared<Object>();
};

struct Registry {
  std::map<const Object*, OwnerEntry> owners;
  bool subscribed = false;
};

void ApplyEntry(const OwnerEntry& entry) {
  for (const TextBinding& text : entry.texts) {
    ThemeTextStyleApplier::Apply(text.label.Get(), text.slotKey, text.languageCode);
  }
  entry.applies->StopTasks();
  if (!entry.sprites.empty()) std::ignore = entry.applies->Run(ThemeSpriteApplier::ApplyActiveSkinAsync(entry.sprites));
}

void ApplyAll();

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The registry listens from its first use for the rest of the process.
void Subscribe() {
  Registry& registry = TheRegistry();
  if (registry.subscribed) return;
  registry.subscribed = true;
  // Never disconnected, so nothing is left to undo when the process ends.
  ThemeService::ActiveThemeChanged().Connect(&ApplyAll).Release();
}

void ApplyAll() {
  auto& owners = TheRegistry().owners;
  // An owner that has gone without releasing its bindings leaves nothing for a later owner at its address.
  std::erase_if(owners, [](const auto& item) { return !item.second.owner; });
  std::vector<OwnerEntry> snapshot;
  snapshot.reserve(owners.size());
  for (const auto& [key, entry] : owners) snapshot.push_back(entry);
  for (const OwnerEntry& entry : snapshot) ApplyEntry(entry);
}

OwnerEntry* Find(const Object* owner) {
  auto& owners = TheRegistry().owners;
  auto found = owners.find(owner);
  if (found == owners.end()) return nullptr;
  if (found->second.owner.Get() != owner) {
    owners.erase(found);
    return nullptr;
  }
  return &found->second;
}

}  // namespace

ThemeBinding::Binder ThemeBinding::For(Object* owner) {
  Subscribe();
  if (!owner) return Binder(nullptr);
  if (OwnerEntry* entry = Find(owner)) {
    entry->applies->StopTasks();
    entry->texts.clear();
    entry->sprites.clear();
  } else {
    TheRegistry().owners.insert_or_assign(owner, OwnerEntry{.owner = *owner, .texts = {}, .sprites = {}});
  }
  return Binder(owner);
}

ThemeBinding::Binder& ThemeBinding::Binder::Text(Label* label, ThemeTextSlotKey key, std::string_view languageCode) {
  OwnerEntry* entry = _owner ? Find(_owner) : nullptr;
  if (!entry || !label) return *this;
  entry->texts.push_back({*label, key, std::string(languageCode)});
  ThemeTextStyleApplier::Apply(label, key, languageCode);
  return *this;
}

ThemeBinding::Binder& ThemeBinding::Binder::Sprite(Image* image, ThemeSpriteSlotKey key,
                                                   const std::shared_ptr<lorimend::Sprite>& fallback) {
  OwnerEntry* entry = _owner ? Find(_owner) : nullptr;
  if (!entry || !image) return *this;
  ThemeSpriteApplier::Target target{*image, key, fallback ? fallback : image->GetSprite()};
  entry->sprites.push_back(target);
  std::ignore = entry->applies->Run(ThemeSpriteApplier::ApplyActiveSkinAsync({target}));
  return *this;
}

void ThemeBinding::Release(Object* owner) {
  if (!owner) return;
  OwnerEntry* entry = Find(owner);
  if (!entry) return;
  entry->applies->StopTasks();
  for (const TextBinding& text : entry->texts) ThemeTextStyleApplier::Restore(text.label.Get());
  ThemeSpriteApplier::RestoreTargets(entry->sprites);
  TheRegistry().owners.erase(owner);
}

void ThemeBinding::Refresh(Object* owner) {
  if (!owner) return;
  if (OwnerEntry* entry = Find(owner)) ApplyEntry(*entry);
}

}  // namespace lorimend
