/*
 * Turns player notices into results that a routine can wait for. Each wait connects its handlers,
 * lets the engine poll a condition up to the limit, and then checks whether the player still
 * exists before touching it. The connections are scoped, so they end with the wait that made them.
 */
#include "game/playback/video/VideoWaits.h"

#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/media/VideoPlayer.h"

#include <fmt/format.h>

#include <memory>

namespace lorimend {
namespace {

constexpr const char* MISSING_PLAYER = "the video player is missing";

// Shared by the handlers and the wait condition through a shared pointer; done marks that a notice
// has decided the result.
struct Outcome {
  bool done = false;
  VideoWaitResult result;
};

}  // namespace

Task<VideoWaitResult> VideoPrepareWait(Ref<VideoPlayer> vp, VideoRequestSource source, bool mute, float limitSeconds) {
  if (!vp) co_return VideoWaitResult{false, MISSING_PLAYER};
  auto outcome = std::make_shared<Outcome>();
  // The first notice decides; whatever the player says after it belongs to someone else's wait.
  ScopedConnection prepared = vp->PrepareCompleted.Connect([outcome](VideoPlayer&) {
    if (outcome->done) return;
    outcome->done = true;
    outcome->result.ok = true;
  });
  ScopedConnection failed = vp->ErrorReceived.Connect([outcome](VideoPlayer&, const std::string& message) {
    if (outcome->done) return;
    outcome->done = true;
    outcome->result = {false, "errorReceived: " + message};
  });
  // The handlers are connected by now, so a notice sent during Prepare is caught. A player that
  // holds the source unprepared is asked again without a new assignment, which would stop it.
  if (!source.HeldBy(*vp)) {
    source.AssignTo(*vp, mute);
    vp->Prepare();
  } else if (vp->IsPrepared()) {
    co_return VideoWaitResult{true, {}};
  } else {
    vp->Prepare();
  }
  bool ended = co_await Until([outcome, vp] { return outcome->done || !vp; }, limitSeconds);
  // The wait also ends when the player vanishes, so this comes before the timeout and the outcome
  // are looked at.
  if (!vp) co_return VideoWaitResult{false, MISSING_PLAYER};
  if (!ended) co_return VideoWaitResult{false, fmt::format("prepare timeout after {}s", ShortestText(limitSeconds))};
  co_return outcome->result;
}

Task<VideoWaitResult> VideoPlayWait(Ref<VideoPlayer> vp, float limitSeconds) {
  if (!vp) co_return VideoWaitResult{false, MISSING_PLAYER};
  if (vp->IsPlaying()) co_return VideoWaitResult{true, {}};
  auto outcome = std::make_shared<Outcome>();
  ScopedConnection failed = vp->ErrorReceived.Connect([outcome](VideoPlayer&, const std::string& message) {
    if (outcome->done) return;
    outcome->done = true;
    outcome->result.error = "errorReceived: " + message;
  });
  co_await Until([outcome, vp] { return !vp || vp->IsPlaying() || outcome->done; }, limitSeconds);
  if (!vp) co_return VideoWaitResult{false, MISSING_PLAYER};
  // An error notice outweighs a player that reports playing: its result has ok false and carries
  // the message.
  if (vp->IsPlaying() && !outcome->done) co_return VideoWaitResult{true, {}};
  if (outcome->done) co_return outcome->result;
  co_return VideoWaitResult{false, fmt::format("play timeout after {}s", ShortestText(limitSeconds))};
}

Task<> VideoFirstFrameWait(Ref<VideoPlayer> vp, float limitSeconds) {
  if (!vp) co_return;
  // Frame notices are switched on for this wait, and the player gets its earlier setting back
  // afterwards.
  bool sentBefore = vp->SendFrameReadyEvents();
  vp->SetSendFrameReadyEvents(true);
  auto arrived = std::make_shared<bool>(false);
  ScopedConnection ready = vp->FrameReady.Connect([arrived](VideoPlayer&, int64_t) { *arrived = true; });
  bool fresh = co_await Until([arrived, vp] { return *arrived || !vp; }, limitSeconds);
  ready.Disconnect();
  if (vp) vp->SetSendFrameReadyEvents(sentBefore);
  if (!fresh) co_await NextFrame();
}

}  // namespace lorimend
