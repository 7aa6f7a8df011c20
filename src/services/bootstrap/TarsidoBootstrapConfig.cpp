/*
 * Builds the bootstrap's settings in two stages: its own section is read first, and the section
 * names found there then lead to the optional parts, each read on its own.
 */
#include "services/bootstrap/TarsidoBootstrapConfig.h"

#include "engine/io/Settings.h"

namespace lorimend::services {
namespace {

// A section that is not named, or not shipped, is not assigned.
template <typename T>
std::optional<T> ReadSection(const std::string& name) {
  if (name.empty()) return std::nullopt;
  T record;
  // The default-made record is dropped when the read fails, so defaults are not mistaken for an
  // assigned section.
  if (!Settings::Read(name, record)) return std::nullopt;
  return record;
}

}  // namespace

std::optional<TarsidoBootstrapConfig> TarsidoBootstrapConfig::FromSettings() {
  TarsidoBootstrapConfig config;
  // Has to come first, since it fills config.sections, which the reads below use. Without this
  // section there are no settings at all, while a missing part leaves just that part empty.
  if (!Settings::Read(SETTINGS_SECTION, config)) return std::nullopt;
  config.logConfig = ReadSection<TarsidoLogConfig>(config.sections.logConfig);
  config.attributionConfig = ReadSection<AttributionConfig>(config.sections.attributionConfig);
  config.adsConfig = ReadSection<AdsConfig>(config.sections.adsConfig);
  config.adNetworkConfig = ReadSection<AdNetworkConfig>(config.sections.adNetworkConfig);
  config.consentFlowConfig = ReadSection<ConsentFlowConfig>(config.sections.consentFlowConfig);
  config.iapCatalog = ReadSection<IapCatalog>(config.sections.iapCatalog);
  return config;
}

}  // namespace lorimend::services
