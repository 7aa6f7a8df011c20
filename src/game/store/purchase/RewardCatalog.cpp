/*
 * Finds the grants of a product through an index from trimmed, case-blind product id to a position
 * in the entries. Grants() is the central look-up: it has Map() build the index if there is none,
 * and Amount() and Has() work on the list it returns. Loading, enabling and visiting the fields
 * drop the index, and the next look-up builds it anew.
 */
#include "game/store/purchase/RewardCatalog.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/io/Settings.h"

#include <algorithm>
#include <cctype>

namespace lorimend {
namespace {

std::string_view Trimmed(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char, which a byte of non-ASCII text can
  // be.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The shipped section holds the list alone.
struct ShippedList {
  std::vector<RewardEntry> entries;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("entries", entries);
  }
};

}  // namespace

bool RewardCatalog::CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
  // Ids differing only in case compare as equal here, which makes them one key in the map.
  return std::ranges::lexicographical_compare(a, b, [](char x, char y) { return Lower(x) < Lower(y); });
}

void RewardCatalog::OnCreate() { DependencyResolver::Register(*this); }

void RewardCatalog::OnEnable() { _byId.reset(); }

bool RewardCatalog::LoadShipped() {
  ShippedList read;
  if (!Settings::Read(SETTINGS_SECTION, read)) {
    Log::Error("[RewardCatalog] the shipped reward list \"{}\" could not be read; products grant nothing.",
               SETTINGS_SECTION);
    return false;
  }
  // Replaced only after a successful read. The index goes with the old list, since its positions
  // describe that one.
  entries = std::move(read.entries);
  _byId.reset();
  return true;
}

const RewardCatalog::Index& RewardCatalog::Map() const {
  if (_byId) return *_byId;
  Index& index = _byId.emplace();
  for (size_t position = 0; position < entries.size(); ++position) {
    std::string_view id = Trimmed(entries[position].productId);
    if (id.empty()) continue;
    // A later entry under the same id replaces the earlier one, letter case aside.
    index.insert_or_assign(std::string(id), position);
  }
  return index;
}

const std::vector<RewardGrant>& RewardCatalog::Grants(std::string_view productId) const {
  static const std::vector<RewardGrant> none;
  std::string_view id = Trimmed(productId);
  if (id.empty()) return none;
  const Index& index = Map();
  auto found = index.find(id);
  // The list may have shrunk since the index was built, so a stored position is checked before
  // use.
  if (found == index.end() || found->second >= entries.size()) return none;
  return entries[found->second].grants;
}

int32_t RewardCatalog::Amount(std::string_view productId, RewardKind kind) const {
  // Summed in 64 bits and then clamped: two grants of 2,000,000,000 make 4,000,000,000 and return
  // 2,147,483,647 instead of overflowing.
  int64_t sum = 0;
  for (const RewardGrant& grant : Grants(productId)) {
    if (grant.kind == kind) sum += grant.amount;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool RewardCatalog::Has(std::string_view productId, RewardKind kind) const {
  // Only the kind counts, so a grant with an amount of 0 is found too.
  return std::ranges::any_of(Grants(productId), [kind](const RewardGrant& grant) { return grant.kind == kind; });
}

}  // namespace lorimend
