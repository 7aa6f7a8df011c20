#pragma once
// The dialogue roles that per-actor line effects are authored for. A member's name is also the normalized name of
// the story actor it stands for, so story actors find their role by name; the values are stored in authored data.

#include <cstdint>
#include <span>
#include <string_view>

namespace lorimend {

enum class DialogueActorID : int32_t {
  You = 2,
  ExGirlfriend = 3,
  NPC = 5,
  Commuter = 6,
  Rowan = 7,
  StaffMember = 8,
  Mara = 9,
  Elias = 10,
  Staffer = 11,
  TVCommentatorA = 12,
  TVCommentatorB = 13,
  Isla = 14,
  OnlineComment = 15,
  LegalCounsel = 16,
  Ferryman = 18,
  Pundit = 19,
  StadiumAnnouncer = 20,
  SponsorRep = 21,
  Fixer = 22,
  SecondPundit = 23,
  OppositionCaptain = 24,
  Captain = 25,
  BroadcastDirector = 26,
  Actor = 27,
  Aide = 28,
  CampaignManager = 29,
  Harbourmaster = 30,
  DebateDirector = 31,
  Guest = 32,
  GuestA = 33,
  GuestB = 34,
  Deckhand = 35,
  NewsAnchor = 36,
  Innkeeper = 37,
  Fisherwoman = 38,
  TVCommentator = 39,
  Agent = 40,
  Analyst = 41,
  CommunicationsLead = 42,
  ContentDirector = 43,
  Crowd = 44,
  ExecutiveA = 45,
  ExecutiveB = 46,
  ExecutiveC = 47,
  FinancialAlert = 48,
  MALead = 49,
  WexborneLinesRadio = 50,
  Researcher = 51,
  PrincipalA = 52,
  PrincipalB = 53,
  PrincipalC = 54,
  WexborneLinesNotice = 55,
  BackstageDirector = 56,
  CulturalCommentator = 57,
  CulturalWriter = 58,
  DistributionLead = 59,
  WexborneLinesFeed = 60,
  EntertainmentEditor = 61,
  MusicCritic = 62,
  Poet = 63,
  UnknownCaller = 64,
  Violinist = 65,
  BoardMember2 = 66,
  BoardMember3 = 67,
  Receptionist = 68,
  WexborneLinesDesk = 69,
  CreatorA = 70,
  Unknown = 71,
};

struct DialogueActorIDName {
  DialogueActorID actor;
  std::string_view name;
};

// Every member with its name, in ascending value order.
std::span<const DialogueActorIDName> DialogueActorIDNames();

}  // namespace lorimend
