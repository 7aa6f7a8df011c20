#pragma once
// The documents that carry the common configuration: the configuration document (the remote value, its cached
// copy and the shipped default file) and the common text bundle ("common.json" and its cached copy). A document
// without "config" carries the all-default record.

#include "game/content/CommonRemoteConfig.h"
#include "game/locale/CommonLocalization.h"

#include <optional>
#include <string_view>
#include <vector>

namespace lorimend {

struct CommonConfigDto {
  int schemaVersion = 1;
  CommonRemoteConfig config;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("schemaVersion", schemaVersion);
    v("config", config);
  }
};

struct CommonBundleLoc {
  std::vector<CommonLocEntry> entries;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("entries", entries);
  }
};

struct CommonBundleDto {
  int schemaVersion = 1;
  // Carried by the bundle, never applied: the configuration comes from remote configuration alone.
  CommonRemoteConfig config;
  CommonBundleLoc localization;

  bool HasEntries() const { return !localization.entries.empty(); }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("schemaVersion", schemaVersion);
    v("config", config);
    v("localization", localization);
  }
};

// None for empty text, or with a logged error for text that is no configuration document.
std::optional<CommonRemoteConfig> ParseConfigDocument(std::string_view text);
// None, with a logged error, for text that is no bundle.
std::optional<CommonBundleDto> ParseBundle(std::string_view text);

}  // namespace lorimend
