#pragma once
// The two player settings behind auto-play, the switch and the reading speed, kept in the save document's audio
// and haptics settings. The settings slider stores every movement of the speed unsaved and saves once when the
// panel closes; any other save in between writes the pending value as well.
// Main thread only.

#include "engine/core/Signal.h"

namespace lorimend {

class UserDataManager;

class AutoPlayPrefs {
 public:
  AutoPlayPrefs() = delete;

  static constexpr float MIN_READING_SPEED = 0;
  static constexpr float MAX_READING_SPEED = 1;

  // When the switch changes.
  static inline Signal<bool> OnAutoPlayEnabledChanged;

  // On without a save manager.
  static bool IsAutoPlayEnabled();
  // The document's default speed without a save manager.
  static float ReadingSpeed();
  // Saves; announces only a change.
  static void SetAutoPlayEnabled(bool enabled);
  // Clamped to the speed's range; saved only when asked.
  static void SetReadingSpeed(float value, bool save);
  static void FlushSave();

 private:
  static UserDataManager* Udm();
};

}  // namespace lorimend
