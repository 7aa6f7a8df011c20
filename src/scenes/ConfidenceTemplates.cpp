/*
 * Builds the confidence card and the node that holds its tracker, adding nodes and components in
 * code. BuildConfidenceBar lays out an emblem and a meter, then gives the meter's controller
 * pointers to the points, ticker, halo and labels it works with. The helpers place those pieces on
 * one shared scale, where 0 is the track's left end and 1 its right. The meter and the tracker
 * node are both created inactive and switched on only once their links are set.
 */
#include "scenes/ConfidenceTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/effects/confidence/ConfidenceBarController.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/locale/RightToLeftMirror.h"
#include "game/stats/ConfidenceTracker.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>
#include <string_view>

namespace lorimend {
namespace {

constexpr const char* TRACK_ART = "confidence-track.svg";
constexpr const char* TRACK_FROM_RIGHT_ART = "confidence-track-from-right.svg";
constexpr const char* TICKER_ART = "confidence-ticker.svg";
constexpr const char* HALO_ART = "confidence-halo.svg";
constexpr const char* EMBLEM_ART = "confidence-emblem.svg";
// The end labels are centred under the ends of the track, so half a label sticks out on each side.
// With a track of 400 and labels of 100, the meter needs 500.
constexpr float METER_WIDTH = Style::CONFIDENCE_TRACK_WIDTH + Style::CONFIDENCE_LABEL_WIDTH;
// One padding before the emblem, the emblem itself and one padding after it come ahead of the
// meter.
constexpr float METER_LEFT = 2 * Style::CONFIDENCE_PADDING + Style::CONFIDENCE_EMBLEM;
// An undriven meter rests in the middle.
constexpr float UNDRIVEN_VALUE = ConfidenceBarController::MID_VALUE;

// A point of the track: where a value sits, with nothing drawn.
Node& Point(Node& track, std::string_view name, float across) {
  Node& point = track.AddChild(std::string(name));
  // The position is an anchor share, so the point keeps its place if the track's width changes.
  point.Place({across, 0.5f}, {0, 0});
  return point;
}

Node& TrackArt(Node& track, std::string_view name, std::string_view file, Vec2 size) {
  Node& node = track.AddChild(std::string(name));
  node.Stretch();
  auto& image = node.Add<Image>();
  image.SetSprite(ArtSprite(file, size));
  image.SetRaycastTarget(false);
  return node;
}

// A label centred under a point of the track, so that the nearest label is the one under the ticker.
Label& PointLabel(Node& meter, std::string_view name, std::string_view text, float across) {
  Node& node = meter.AddChild(std::string(name));
  // Works out to (across - 0.5) * track width, measured from the meter's centre, which is also the
  // track's. With a track of 400 and labels of 100, across 0 gives 50 + 0 - 250 = -200, and across
  // 1 gives 50 + 400 - 250 = 200.
  const float x = Style::CONFIDENCE_LABEL_WIDTH / 2 + across * Style::CONFIDENCE_TRACK_WIDTH - METER_WIDTH / 2;
  node.Place({0.5f, 0.5f}, {Style::CONFIDENCE_LABEL_WIDTH, Style::CONFIDENCE_LABEL_HEIGHT},
             {x, Style::CONFIDENCE_LABEL_Y});
  auto& label = node.Add<Label>();
  label.SetText(text);
  label.SetFontSize(Style::CONFIDENCE_LABEL_SIZE);
  // A longer translation shrinks towards the minimum size to fit the fixed label box.
  label.SetAutoSize(true, Style::MISSION_BAR_MIN_TEXT, Style::CONFIDENCE_LABEL_SIZE);
  label.SetColor(Style::CONFIDENCE_LABEL_INACTIVE);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return Localized(label);
}

}  // namespace

ConfidenceBarController& BuildConfidenceBar(Node& root, float topInset) {
  Node& card = root.AddChild("confidenceCard");
  card.SetAnchors({0, 1}, {1, 1});
  card.SetPivot({0.5f, 1});
  // The anchors span the parent's width, so the negative width trims one side margin from the left
  // and one from the right.
  card.SetSizeDelta({-2 * Style::CONFIDENCE_CARD_SIDE, Style::CONFIDENCE_CARD_HEIGHT});
  card.SetAnchoredPosition({0, -(topInset + Style::CONFIDENCE_CARD_GAP)});
  ShadowBehind(card, Style::CONFIDENCE_CARD_RADIUS);
  Node& surface = card.AddChild("surface");
  surface.Stretch();
  Rounded(surface, Style::CONFIDENCE_CARD_RADIUS, Style::CONFIDENCE_FACE).SetRaycastTarget(false);

  Node& emblem = card.AddChild("emblem");
  emblem.Place({0, 0.5f}, {Style::CONFIDENCE_EMBLEM, Style::CONFIDENCE_EMBLEM},
               {Style::CONFIDENCE_PADDING + Style::CONFIDENCE_EMBLEM / 2, 0});
  ArtImage(emblem, "art", EMBLEM_ART, {Style::CONFIDENCE_EMBLEM, Style::CONFIDENCE_EMBLEM}, Color::White());

  // The meter is what swells; the card around it stays still.
  Node& meter = card.AddChild("confidenceBar", false);
  meter.SetAnchors({0, 0}, {0, 1});
  // With the pivot in the middle the meter swells evenly to both sides. The position below
  // therefore adds half the width, which puts the left edge at METER_LEFT.
  meter.SetPivot({0.5f, 0.5f});
  meter.SetSizeDelta({METER_WIDTH, 0});
  meter.SetAnchoredPosition({METER_LEFT + METER_WIDTH / 2, 0});
  auto& bar = meter.Add<ConfidenceBarController>();
  bar.widgetScaleMultiplier = Style::CONFIDENCE_SWELL;
  bar.defaultSavedValue = UNDRIVEN_VALUE;
  bar.fillProgress = UNDRIVEN_VALUE;
  bar.activeTextColor = Style::CONFIDENCE_LABEL_ACTIVE;
  bar.inactiveTextColor = Style::CONFIDENCE_LABEL_INACTIVE;

  const Vec2 trackSize{Style::CONFIDENCE_TRACK_WIDTH, Style::CONFIDENCE_TRACK_HEIGHT};
  Node& track = meter.AddChild("track");
  track.Place({0.5f, 0.5f}, trackSize, {0, Style::CONFIDENCE_TRACK_Y});
  // Doubt to assurance runs the way the language reads: from the right in a right-to-left language, with the
  // labels, the points the ticker travels between and the colours of the track.
  auto& mirror = track.Add<RightToLeftMirror>();
  mirror.leftToRightOnly = &TrackArt(track, "mood", TRACK_ART, trackSize);
  mirror.rightToLeftOnly = &TrackArt(track, "moodFromTheRight", TRACK_FROM_RIGHT_ART, trackSize);
  bar.leftPoint = &Point(track, "leftPoint", 0);
  bar.middlePoint = &Point(track, "middlePoint", 0.5f);
  bar.rightPoint = &Point(track, "rightPoint", 1);

  // The halo goes first, so that it lights behind the ticker it follows.
  const Vec2 haloSize{Style::CONFIDENCE_HALO, Style::CONFIDENCE_HALO};
  Image& halo = ArtImage(track, "sliderValueUpdating", HALO_ART, haloSize, Color::White());
  // The halo starts hidden; the controller holds its node and can show it.
  halo.GetNode().SetActive(false);
  bar.sliderValueUpdating = &halo.GetNode();
  const Vec2 tickerSize{Style::CONFIDENCE_TICKER, Style::CONFIDENCE_TICKER};
  bar.tickerToMove = &ArtImage(track, "ticker", TICKER_ART, tickerSize, Color::White()).GetNode();

  bar.leftText = &PointLabel(meter, "leftText", "Doubtful", 0);
  bar.middleText = &PointLabel(meter, "middleText", "Steady", 0.5f);
  bar.rightText = &PointLabel(meter, "rightText", "Assured", 1);
  // The labels hang on the meter, beside the track and not under it, so the meter carries a mirror
  // of its own, without a pair of art nodes.
  meter.Add<RightToLeftMirror>();
  // Keep this after all the assignments above, so that the controller does not wake with null
  // links.
  meter.SetActive(true);
  return bar;
}

ConfidenceTracker& BuildConfidenceTracker(Node& managers) {
  Node& node = managers.AddChild("ConfidenceTracker", false);
  auto& tracker = node.Add<ConfidenceTracker>();
  tracker.screenFeedback = &node.Add<ConfidenceScreenFeedback>();
  node.SetActive(true);
  return tracker;
}

}  // namespace lorimend
