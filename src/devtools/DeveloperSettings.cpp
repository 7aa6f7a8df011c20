/*
 * Fills a default-built DeveloperSettings from its own named section of the settings.
 */
#include "devtools/DeveloperSettings.h"

#include "engine/io/Settings.h"

namespace lorimend {

DeveloperSettings DeveloperSettings::Load() {
  DeveloperSettings settings;
  Settings::Read(SECTION, settings);
  return settings;
}

}  // namespace lorimend
