/*
 * Turns a library catalog into JSON text and checks it, in two separate passes over the same data.
 * The checking pass walks the entries, then the featured story, then the rails, and appends
 * messages to two shared lists; an empty error list is what makes the result Ok. The writing pass
 * first builds a tree of values in memory, then walks it recursively and appends to one string. It
 * leaves out null slots and entries without a project or an id instead of failing on them, so it
 * does not depend on a successful check.
 */
#include "game/content/library/CatalogBuilder.h"

#include "engine/core/Format.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <utility>

namespace lorimend {
namespace {

constexpr int INDENT_SPACES = 2;
// JSON allows no raw control characters inside a string: codes 0 to 31 lie below the space, 32,
// and must be escaped.
constexpr unsigned char FIRST_PRINTABLE = 32;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes from 128 up would give where char is signed.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The catalog as a tree, written by hand so that floats keep their shortest form and members their order.
struct CatalogValue {
  // The kind decides which of the fields below counts. The others keep their defaults and the
  // writer does not read them.
  enum class Kind { Text, Bool, Integer, Real, Object, Array };

  Kind kind = Kind::Text;
  std::string text;
  bool flag = false;
  int64_t integer = 0;
  float real = 0;
  // Members of an object (keys beside values) or items of an array.
  std::vector<std::string> keys;
  // In an object keys[i] names values[i], so the two lists must grow together, as Set makes them
  // do. An array leaves keys empty.
  std::vector<CatalogValue> values;

  static CatalogValue Of(Kind kind) {
    CatalogValue value;
    value.kind = kind;
    return value;
  }
  static CatalogValue Object() { return Of(Kind::Object); }
  static CatalogValue Array() { return Of(Kind::Array); }
  static CatalogValue Bool(bool flag) {
    CatalogValue value = Of(Kind::Bool);
    value.flag = flag;
    return value;
  }
  static CatalogValue Integer(int64_t integer) {
    CatalogValue value = Of(Kind::Integer);
    value.integer = integer;
    return value;
  }
  static CatalogValue Real(float real) {
    CatalogValue value = Of(Kind::Real);
    value.real = real;
    return value;
  }

  // A member already there keeps its place and takes the new value.
  CatalogValue& Set(const std::string& key, CatalogValue member) {
    // The search is linear and exact about letter case. The returned reference points into values,
    // so it holds only until another member is added to the same object, when the vector may move
    // its items; fill a member before adding the next.
    auto found = std::ranges::find(keys, key);
    if (found != keys.end()) return values[found - keys.begin()] = std::move(member);
    keys.push_back(key);
    return values.emplace_back(std::move(member));
  }
  // As with Set, the returned reference holds only until the next Push on the same node.
  CatalogValue& Push(CatalogValue item) { return values.emplace_back(std::move(item)); }
};

CatalogValue Text(std::string text) {
  CatalogValue value;
  value.text = std::move(text);
  return value;
}

CatalogValue Texts(const std::vector<std::string>& texts) {
  CatalogValue array = CatalogValue::Array();
  for (const std::string& text : texts) array.Push(Text(text));
  return array;
}

// Serves for one document: the text gathers in _out, and Take moves it out at the end.
class JsonWriter {
 public:
  explicit JsonWriter(bool pretty) : _pretty(pretty) {}

  // The indent is the depth of the line on which the value starts. An object or array puts its
  // members one level deeper and its closing bracket back at this depth.
  void WriteValue(const CatalogValue& node, int indent) {
    switch (node.kind) {
      case CatalogValue::Kind::Text:
        WriteString(node.text);
        break;
      case CatalogValue::Kind::Bool:
        _out += node.flag ? "true" : "false";
        break;
      case CatalogValue::Kind::Integer:
        _out += std::to_string(node.integer);
        break;
      case CatalogValue::Kind::Real:
        _out += ShortestText(node.real);
        break;
      case CatalogValue::Kind::Object:
        WriteObject(node, indent);
        break;
      case CatalogValue::Kind::Array:
        WriteArray(node, indent);
        break;
    }
  }

  std::string Take() { return std::move(_out); }

 private:
  void WriteObject(const CatalogValue& node, int indent) {
    // An empty object stays on one line even in pretty form; without this return the braces would
    // be split over two lines.
    if (node.values.empty()) {
      _out += "{}";
      return;
    }
    _out += '{';
    NewLine();
    for (size_t index = 0; index < node.values.size(); ++index) {
      AppendIndent(indent + 1);
      WriteString(node.keys[index]);
      _out += _pretty ? ": " : ":";
      WriteValue(node.values[index], indent + 1);
      // JSON allows no comma after the last member: with three members, one follows index 0 and
      // index 1 but not index 2.
      if (index + 1 < node.values.size()) _out += ',';
      NewLine();
    }
    AppendIndent(indent);
    _out += '}';
  }

  void WriteArray(const CatalogValue& node, int indent) {
    if (node.values.empty()) {
      _out += "[]";
      return;
    }
    _out += '[';
    NewLine();
    for (size_t index = 0; index < node.values.size(); ++index) {
      AppendIndent(indent + 1);
      WriteValue(node.values[index], indent + 1);
      if (index + 1 < node.values.size()) _out += ',';
      NewLine();
    }
    AppendIndent(indent);
    _out += ']';
  }

  void WriteString(std::string_view text) {
    _out += '"';
    for (char c : text) {
      switch (c) {
        case '\b':
          _out += "\\b";
          break;
        case '\t':
          _out += "\\t";
          break;
        case '\n':
          _out += "\\n";
          break;
        case '\f':
          _out += "\\f";
          break;
        case '\r':
          _out += "\\r";
          break;
        case '"':
          _out += "\\\"";
          break;
        case '\\':
          _out += "\\\\";
          break;
        default:
          if (static_cast<unsigned char>(c) < FIRST_PRINTABLE) {
            _out += fmt::format("\\u{:04X}", static_cast<unsigned char>(c));
          } else {
            _out += c;
          }
      }
    }
    _out += '"';
  }

  void AppendIndent(int level) {
    // Level 2 gives 2 * 2 = 4 spaces; the compact form gets none.
    if (_pretty) _out.append(static_cast<size_t>(level) * INDENT_SPACES, ' ');
  }

  void NewLine() {
    if (_pretty) _out += '\n';
  }

  bool _pretty;
  std::string _out;
};

std::string OrientationToString(StoryOrientation orientation) {
  // Every value other than Landscape is written as portrait.
  return orientation == StoryOrientation::Landscape ? "landscape" : "portrait";
}

std::optional<CatalogValue> BuildRemoteConfig(const RemoteConfig& config) {
  // Stats without a name are not exported, so a list holding only nameless ones counts as no stats
  // here.
  bool hasStats = std::ranges::any_of(config.statStartValues, [](const auto& stat) { return !stat.name.empty(); });
  // None tells the caller to leave the whole member out. When just one of the two lists has
  // content, the other is still written, as an empty array.
  if (!hasStats && config.skipInterstitialEpisodes.empty()) return std::nullopt;
  CatalogValue node = CatalogValue::Object();
  // This reference is used up before the next Set on node, which may move the members and leave it
  // dangling.
  CatalogValue& skips = node.Set("skipInterstitialEpisodes", CatalogValue::Array());
  for (float chapter : config.skipInterstitialEpisodes) skips.Push(CatalogValue::Real(chapter));
  CatalogValue& stats = node.Set("statStartValues", CatalogValue::Array());
  for (const StatStartValue& stat : config.statStartValues) {
    if (stat.name.empty()) continue;
    CatalogValue& item = stats.Push(CatalogValue::Object());
    item.Set("name", Text(stat.name));
    item.Set("startValue", CatalogValue::Integer(stat.startValue));
  }
  return node;
}

CatalogValue BuildHome(const LibraryCatalog& catalog) {
  CatalogValue home = CatalogValue::Object();
  // Without a story the featured_story member is missing altogether, not null or empty. The rails
  // member below is always written.
  if (catalog.featuredStory && catalog.featuredStory->story) {
    const FeaturedStoryConfig& featured = *catalog.featuredStory;
    CatalogValue& node = home.Set("featured_story", CatalogValue::Object());
    node.Set("story_id", Text(featured.story->storyId));
    node.Set("headline", Text(featured.headline));
    node.Set("subhead", Text(featured.subhead));
    node.Set("still_url", Text(featured.stillUrl));
  }
  CatalogValue& rails = home.Set("rails", CatalogValue::Array());
  // A catalog with no rail list gives an empty array here. value_or returns a copy, which the loop
  // keeps alive until it ends.
  for (const auto& rail : catalog.rails.value_or(std::vector<std::optional<RailConfig>>{})) {
    if (!rail) continue;
    CatalogValue& node = rails.Push(CatalogValue::Object());
    node.Set("rail_id", Text(rail->railId));
    node.Set("title", Text(rail->title));
    // An emptied type falls back to the manual list, so the exported type is never blank.
    node.Set("type", Text(rail->type.empty() ? RailConfig::MANUAL_LIST : rail->type));
    CatalogValue& items = node.Set("items", CatalogValue::Array());
    for (const auto& item : rail->items) {
      // Empty slots are dropped from the JSON without a trace, though the check reports them as
      // errors. Later items move up, so an item's place in the JSON can differ from the index in a
      // message.
      if (!item || !item->story) continue;
      CatalogValue& itemNode = items.Push(CatalogValue::Object());
      itemNode.Set("story_id", Text(item->story->storyId));
      itemNode.Set("badge", Text(item->badge));
    }
  }
  return home;
}

CatalogValue BuildStories(const LibraryCatalog& catalog) {
  CatalogValue stories = CatalogValue::Object();
  for (const auto& entry : catalog.entries) {
    // The id becomes the member's key, so an entry without one has nowhere to go.
    if (!entry || !entry->sourceStoryProject || entry->StoryId().empty()) continue;
    CatalogValue node = CatalogValue::Object();
    node.Set("title", Text(entry->title));
    node.Set("tagline", Text(entry->tagline));
    node.Set("long_description", Text(entry->longDescription));
    node.Set("orientation", Text(OrientationToString(entry->sourceStoryProject->orientation)));
    node.Set("age_rating", Text(entry->ageRating));
    node.Set("tags", Texts(entry->tags));
    node.Set("genre", Texts(entry->genre));
    node.Set("released", CatalogValue::Bool(entry->released));
    node.Set("release_at", Text(entry->releaseAt));
    node.Set("content_path", Text(entry->EffectiveContentPath()));
    node.Set("premium_iap_sku", Text(entry->premiumIapSku));
    // The member is absent, not empty, when there is nothing to configure.
    if (auto config = BuildRemoteConfig(entry->remoteConfig)) node.Set("remoteConfig", std::move(*config));
    // Keys are compared exactly. If two entries share the id "abc", one member remains: it stands
    // where the first was and holds the second's details.
    stories.Set(entry->StoryId(), std::move(node));
  }
  return stories;
}

// Members are written in the order they are set: version, home, stories.
CatalogValue BuildRoot(const LibraryCatalog& catalog, const std::string& contentVersion) {
  CatalogValue root = CatalogValue::Object();
  root.Set("version", Text(contentVersion));
  root.Set("home", BuildHome(catalog));
  root.Set("stories", BuildStories(catalog));
  return root;
}

// Index 2 with the id "abc" gives Stories[2 'abc']; an empty id leaves the quotes empty.
std::string EntryLabel(size_t index, std::string_view id) { return fmt::format("Stories[{} '{}']", index, id); }

}  // namespace

bool CatalogBuilder::IsValidStoryId(std::string_view id) {
  // Explicit ranges keep the answer independent of the locale, unlike std::isalnum. An empty id
  // passes, as all_of is true for no characters, so callers must test for emptiness themselves.
  return std::ranges::all_of(id, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool CatalogBuilder::LooksLikeUrl(std::string_view text) {
  std::string lower = LowerAscii(text.substr(0, std::min<size_t>(text.size(), 8)));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string CatalogBuilder::ResolveContentVersion(const LibraryCatalog& catalog) {
  // An empty version becomes "1.0", so every catalog that is not null gets a version.
  return catalog.version.empty() ? DEFAULT_VERSION : catalog.version;
}

BuildResult CatalogBuilder::Build(const LibraryCatalog* catalog) {
  BuildResult result;
  // This is the one case with no JSON and no version: Ok keeps its default, false, and the single
  // error says why.
  if (!catalog) {
    result.Errors.emplace_back("LibraryCatalog asset is null.");
    return result;
  }
  result.Version = ResolveContentVersion(*catalog);
  Validate(*catalog, result.Errors, result.Warnings);
  // Only errors count; a catalog with nothing but warnings is Ok. This must come after Validate,
  // which fills the list.
  result.Ok = result.Errors.empty();
  JsonWriter writer(true);
  // Runs whatever the check found. The resolved version is passed on so that the JSON and the
  // result carry the same one.
  writer.WriteValue(BuildRoot(*catalog, result.Version), 0);
  result.Json = writer.Take();
  return result;
}

void CatalogBuilder::Validate(const LibraryCatalog& catalog, std::vector<std::string>& errors,
                              std::vector<std::string>& warnings) {
  if (catalog.entries.empty()) {
    errors.emplace_back("No stories in the catalog. Add at least one entry under \"Stories\".");
  }
  // Shared by all the entry checks of this one run, so that a later entry can be compared with the
  // earlier ones.
  IdSet seenIds;
  for (size_t index = 0; index < catalog.entries.size(); ++index) {
    ValidateEntry(catalog.entries[index], index, errors, warnings, seenIds);
  }
  ValidateFeatured(catalog, errors, warnings);
  // A catalog with no rail list is accepted without a message, and the test guards the dereference
  // in ValidateRails.
  if (catalog.rails) ValidateRails(catalog, errors, warnings);
}

void CatalogBuilder::ValidateEntry(const std::optional<LibraryCatalogEntry>& entry, size_t index,
                                   std::vector<std::string>& errors, std::vector<std::string>& warnings,
                                   IdSet& seenIds) {
  // This return and the next end the checks for the slot, because what follows needs both the
  // entry and its project. A slot with neither therefore gives one error, not a string of them.
  if (!entry) {
    errors.push_back(fmt::format("Stories[{}]: null entry.", index));
    return;
  }
  if (!entry->sourceStoryProject) {
    errors.push_back(fmt::format("Stories[{}]: sourceStoryProject is not assigned.", index));
    return;
  }
  std::string id = entry->StoryId();
  std::string label = EntryLabel(index, id);
  // An empty id is reported once and kept out of seenIds; otherwise a second entry without an id
  // would also be called a duplicate. The checks of the other details still run.
  if (id.empty()) {
    errors.push_back(fmt::format("Stories[{}]: source StoryProject has no storyId.", index));
  } else {
    // insert gives false when the id is already there. Ids are lowered first because FindEntry
    // ignores letter case and could never reach the second of "Abc" and "abc". The error falls on
    // the later entry.
    if (!seenIds.insert(LowerAscii(id)).second) {
      errors.push_back(label + ": duplicate storyId (already added earlier).");
    }
    if (!IsValidStoryId(id)) errors.push_back(label + ": storyId must be ASCII letters, digits and underscores only.");
  }
  if (entry->title.empty()) errors.push_back(label + ": title is empty.");
  if (entry->tagline.empty()) errors.push_back(label + ": tagline is empty.");
  if (entry->ageRating.empty()) errors.push_back(label + ": age_rating is empty.");
  // A missing date is a warning in both cases; the released flag only chooses the wording.
  if (entry->releaseAt.empty()) {
    warnings.push_back(label + (entry->released
                                    ? ": released=true but release_at is empty."
                                    : ": unreleased — recommend setting release_at to advertise the launch date."));
  }
  if (entry->longDescription.empty()) {
    warnings.push_back(label + ": long_description is empty — Story Detail screen will look bare.");
  }
}

void CatalogBuilder::ValidateFeatured(const LibraryCatalog& catalog, std::vector<std::string>& errors,
                                      std::vector<std::string>& warnings) {
  // Having no featured story is allowed, so this is a warning. The return is needed because the
  // checks below read through the story pointer.
  if (!catalog.featuredStory || !catalog.featuredStory->story) {
    warnings.emplace_back("Featured Story has no story assigned — home banner will be hidden.");
    return;
  }
  const FeaturedStoryConfig& featured = *catalog.featuredStory;
  const std::string& id = featured.story->storyId;
  // Tested before the lookup because FindEntry finds nothing for an empty id, which would give the
  // less helpful message about the Stories list.
  if (id.empty()) {
    errors.emplace_back("Featured Story's StoryProject has no storyId set.");
  } else if (!catalog.FindEntry(id)) {
    errors.push_back(fmt::format("Featured Story '{}' is not in the catalog's Stories list.", id));
  }
  if (featured.headline.empty()) warnings.emplace_back("Featured Story has no headline.");
  if (featured.stillUrl.empty()) warnings.emplace_back("Featured Story has no still_url.");
}

void CatalogBuilder::ValidateRails(const LibraryCatalog& catalog, std::vector<std::string>& errors,
                                   std::vector<std::string>& warnings) {
  // Rail ids have a set of their own, so a rail may share its id with a story.
  IdSet seenRails;
  const auto& rails = *catalog.rails;
  for (size_t j = 0; j < rails.size(); ++j) {
    if (!rails[j]) {
      errors.push_back(fmt::format("Rails[{}]: null entry.", j));
      continue;
    }
    const RailConfig& rail = *rails[j];
    std::string label = fmt::format("Rails[{} '{}']", j, rail.railId);
    // An empty id is not added to the set, so several rails without ids each get this error and
    // none is called a duplicate.
    if (rail.railId.empty()) {
      errors.push_back(fmt::format("Rails[{}]: railId is empty.", j));
    } else if (!seenRails.insert(LowerAscii(rail.railId)).second) {
      errors.push_back(fmt::format("Rails[{}]: duplicate railId '{}'.", j, rail.railId));
    }
    // Only a warning, whereas a story without a title is an error.
    if (rail.title.empty()) warnings.push_back(label + ": title is empty.");
    for (size_t k = 0; k < rail.items.size(); ++k) {
      const auto& item = rail.items[k];
      std::string itemLabel = fmt::format("{}.items[{}]", label, k);
      // The order guards each step: the slot, then its story, then the id, and only then the
      // lookup. Each item gives at most one error.
      if (!item || !item->story) {
        errors.push_back(itemLabel + ": story is null.");
      } else if (item->story->storyId.empty()) {
        errors.push_back(itemLabel + ": storyId is empty on referenced StoryProject.");
      } else if (!catalog.FindEntry(item->story->storyId)) {
        errors.push_back(
            fmt::format("{}: story '{}' is not in the catalog's Stories list.", itemLabel, item->story->storyId));
      }
    }
  }
}

}  // namespace lorimend
