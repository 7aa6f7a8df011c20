/*
 * Answers look-ups from a two-level map, normalized conversation key first and entry id second,
 * filled from the authored episodes. SetEpisodes only marks the map stale; the next TryGetLink
 * refills it before searching. Keys go through the same NormalizeKey when stored and when asked
 * for, so both sides must keep using it.
 */
#include "game/effects/emotion/DialogueEmotionLinkDatabase.h"

#include "engine/text/TextCase.h"

#include <algorithm>

namespace lorimend {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsAscii(char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }

// One character to one: a character whose capital is more than one (ß) stays as it is, as the invariant rules have
// it, so a key never grows.
std::string UpperInvariant(std::string_view text) {
  std::string upper;
  upper.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (IsAscii(text[at])) {
      upper += UpperAscii(text[at++]);
      continue;
    }
    size_t end = at + 1;
    while (end < text.size() && IsContinuationByte(text[end])) ++end;
    const std::string_view character = text.substr(at, end - at);
    const std::string capital = ToUpper(character);
    // Only bytes that are not continuation bytes start a character, so this counts characters: a
    // capital of "SS" counts two and the original is kept.
    const bool single = std::ranges::count_if(capital, [](char c) { return !IsContinuationByte(c); }) == 1;
    upper += single ? std::string_view(capital) : character;
    at = end;
  }
  return upper;
}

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
  // A key of blanks alone leaves first at the end and last at the beginning, so the order is
  // tested before a view is made from them.
  if (first >= last) return {};
  return UpperInvariant(std::string_view(first, last));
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
      // A link without a key of its own is filed under its episode's key; with neither it cannot
      // be looked up and is left out.
      if (key.empty()) key = NormalizeKey(episode.episodeKey);
      if (key.empty()) continue;
      // A later link for the same pair replaces an earlier one.
      _linksByConversation[key][link.dialogueEntryId] = link;
    }
  }
  _cacheDirty = false;
}

}  // namespace lorimend
