#pragma once
// The authored list of what each product gives, held by a component of the boot scene that registers itself with
// DependencyResolver when created. Product ids are looked up ignoring letter case and surrounding white space; of two
// entries under one id the later counts. The index is built on first use and dropped whenever the list is read in
// again or the holder is enabled, so rows changed after a look-up are seen only then (a row the list no longer
// holds reads as none).

#include "engine/scene/Component.h"
#include "game/store/purchase/RewardEntry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class RewardCatalog final : public Component {
 public:
  // The settings section of the shipped list.
  static constexpr std::string_view SETTINGS_SECTION = "reward_catalog";

  std::vector<RewardEntry> entries;

  // Empty for an empty id or one without an entry.
  const std::vector<RewardGrant>& Grants(std::string_view productId) const;
  // The sum over the product's grants of that kind, negative amounts included.
  int32_t Amount(std::string_view productId, RewardKind kind) const;
  bool Has(std::string_view productId, RewardKind kind) const;
  // Reads the shipped list; false, keeping the entries, when the section is missing or unreadable.
  bool LoadShipped();

  template <typename Visitor>
  void Fields(Visitor& v) {
    _byId.reset();
    v("entries", entries);
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  struct CaseBlindLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // Positions in entries, never addresses: a list edited after a look-up may hold fewer rows or have moved.
  using Index = std::map<std::string, size_t, CaseBlindLess>;

  const Index& Map() const;

  mutable std::optional<Index> _byId;
};

}  // namespace lorimend
