#pragma once
// The authored links from dialogue entries to emotions, grouped by episode, and their look-up by conversation key
// (trimmed, compared ignoring case) and entry id. The look-up table is rebuilt from the episodes whenever they were
// changed since the last look-up.

#include "game/effects/emotion/EmotionLink.h"
#include "game/effects/emotion/EpisodeEmotionLinkSet.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class DialogueEmotionLinkDatabase {
 public:
  DialogueEmotionLinkDatabase() = default;
  explicit DialogueEmotionLinkDatabase(std::vector<EpisodeEmotionLinkSet> episodes);

  const std::vector<EpisodeEmotionLinkSet>& Episodes() const { return _episodes; }
  // Replaces the episodes, as authoring or loading does.
  void SetEpisodes(std::vector<EpisodeEmotionLinkSet> episodes);

  // The link stored for the pair; it carries its disabled flag for the caller to respect.
  std::optional<EmotionLink> TryGetLink(std::string_view conversationKey, int dialogueEntryId);

  // Empty for a blank key; otherwise trimmed and upper-cased in any script, whatever the process's locale.
  static std::string NormalizeKey(std::string_view key);

 private:
  void RebuildCacheIfNeeded();

  std::vector<EpisodeEmotionLinkSet> _episodes;
  std::map<std::string, std::map<int, EmotionLink>, std::less<>> _linksByConversation;
  bool _cacheDirty = true;
};

}  // namespace lorimend
