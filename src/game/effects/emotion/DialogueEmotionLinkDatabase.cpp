#include "game/effects/emotion/DialogueEmotionLinkDatabase.h"

#include <algorithm>

namespace lorimend {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

DialogueEmotionLinkDatabase::DialogueEmotionLinkDatabase(std::vector<EpisodeEmotionLinkSet> episodes)
    : _episodes(std::move(episodes)) {}

void DialogueEmotionLinkDatabase::SetEpisodes(std::vector<EpisodeEmotionLinkSet> episodes) {
  _episodes = std::move(episodes);
  _cacheDirty = true;
}

std::string DialogueEmotionLinkDatabase::NormalizeKey(std::string_view key) {
  auto first = std::ranges::find_if_not(key, IsBlank);
  auto last = std::find_if_not(key.rbegin(), key.rend(), IsBlank).base();
  if (first >= last) return {};
  std::string normalized(first, last);
  std::ranges::transform(normalized, normalized.begin(), UpperAscii);
  return normalized;
}

std::optional<EmotionLink> DialogueEmotionLinkDatabase::TryGetLink(std::string_view conversationKey,
                                                                   int dialogueEntryId) {
  RebuildCacheIfNeeded();
  auto conversation = _linksByConversation.find(NormalizeKey(conversationKey));
  if (conversation == _linksByConversation.end()) return std::nullopt;
  auto link = conversation->second.find(dialogueEntryId);
  if (link == conversation->second.end()) return std::nullopt;
  return link->second;
}

void DialogueEmotionLinkDatabase::RebuildCacheIfNeeded() {
  if (!_cacheDirty) return;
  _linksByConversation.clear();
  for (const EpisodeEmotionLinkSet& episode : _episodes) {
    for (const EmotionLink& link : episode.links) {
      std::string key = NormalizeKey(link.conversationKey);
      if (key.empty()) key = NormalizeKey(episode.episodeKey);
      if (key.empty()) continue;
      _linksByConversation[key][link.dialogueEntryId] = link;
    }
  }
  _cacheDirty = false;
}

}  // namespace lorimend
