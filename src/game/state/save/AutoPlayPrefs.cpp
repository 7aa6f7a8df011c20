/*
 * Reads and writes the auto-play switch and reading speed directly in the save document, holding
 * no copy of its own. The save manager is resolved on each call; without one, reads return
 * defaults and writes are dropped.
 */
#include "game/state/save/AutoPlayPrefs.h"

#include "engine/core/DependencyResolver.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

UserDataManager* AutoPlayPrefs::Udm() { return DependencyResolver::Resolve<UserDataManager>(); }

bool AutoPlayPrefs::IsAutoPlayEnabled() {
  UserDataManager* save = Udm();
  return save ? save->Data().audioHapticSettings.IsAutoPlayEnabled : AudioHapticSettings{}.IsAutoPlayEnabled;
}

float AutoPlayPrefs::ReadingSpeed() {
  UserDataManager* save = Udm();
  return save ? save->Data().audioHapticSettings.ReadingSpeed : AudioHapticSettings::DEFAULT_READING_SPEED;
}

void AutoPlayPrefs::SetAutoPlayEnabled(bool enabled) {
  UserDataManager* save = Udm();
  if (!save) return;
  AudioHapticSettings& settings = save->Data().audioHapticSettings;
  // Compared before the write, since afterwards the old value is gone; the announcement then
  // follows the save.
  bool changed = settings.IsAutoPlayEnabled != enabled;
  settings.IsAutoPlayEnabled = enabled;
  save->SaveData();
  if (changed) OnAutoPlayEnabledChanged(enabled);
}

void AutoPlayPrefs::SetReadingSpeed(float value, bool save) {
  UserDataManager* manager = Udm();
  if (!manager) return;
  // NaN is no speed; it keeps the stored one.
  if (std::isnan(value)) return;
  // A value of 1.7 is stored as 1. The speed takes effect in memory at once, whether or not it is
  // saved now.
  manager->Data().audioHapticSettings.ReadingSpeed = std::clamp(value, MIN_READING_SPEED, MAX_READING_SPEED);
  if (save) manager->SaveData();
}

void AutoPlayPrefs::FlushSave() {
  if (UserDataManager* save = Udm()) save->SaveData();
}

}  // namespace lorimend
