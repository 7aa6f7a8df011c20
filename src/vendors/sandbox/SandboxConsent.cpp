/*
 * Asks the player for consent on sandbox cards and keeps the answers in a JSON file. The
 * constructor loads earlier answers, and Initialize reports them a frame later. Both layers end in
 * Answer, which closes the screen, stores a real choice and calls the dismiss handler. The second
 * layer edits a draft, which reaches the record when the player saves it.
 */
#include "vendors/sandbox/SandboxConsent.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "vendors/sandbox/SandboxFiles.h"
#include "vendors/sandbox/SandboxScreens.h"

#include <algorithm>
#include <tuple>

namespace lorimend {

namespace {

// Both layers use this name, so building the second replaces the first, and one Close serves
// either.
constexpr const char* SCREEN = "sandboxConsentScreen";

// The form of one answer on disk. The strings in Fields are the JSON keys, so changing them cuts
// off files already written.
struct StoredConsent {
  std::string templateId;
  bool granted = false;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("templateId", templateId);
    v("granted", granted);
  }
};

struct StoredAnswers {
  bool answered = false;
  std::vector<StoredConsent> consents;
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("answered", answered);
    v("consents", consents);
  }
};

}  // namespace

SandboxConsent::SandboxConsent(ConsentSandboxSettings settings)
    : _settings(std::move(settings)), _file(SandboxFiles::Folder() / FILE_NAME), _settingsId(_settings.settingsId) {
  Load();
}

// The flag spares a Close when no screen is up, since Close would create the sandbox layer just to
// search it.
SandboxConsent::~SandboxConsent() {
  if (_screenOpen) SandboxScreens::Close(SCREEN);
}

// A missing file leaves the record unanswered. An unreadable one is set aside with the same
// result; parsing into a local keeps half-read answers out of _stored.
void SandboxConsent::Load() {
  auto text = Files::Read(_file);
  if (!text) return;
  StoredAnswers answers;
  std::string error;
  if (!ReadJson(*text, answers, &error)) {
    Files::SetAside(_file, error);
    return;
  }
  _stored.answered = answers.answered;
  for (auto& consent : answers.consents) _stored.consents.push_back({consent.templateId, consent.granted});
}

void SandboxConsent::Save() const {
  StoredAnswers answers{_stored.answered, {}};
  answers.consents.reserve(_stored.consents.size());
  for (const auto& consent : _stored.consents) answers.consents.push_back({consent.templateId, consent.granted});
  Files::WriteAtomically(_file, WriteJson(answers, true));
}

void SandboxConsent::Initialize(std::function<void(ConsentReadyStatus)> onReady,
                                std::function<void(std::string error)> onError) {
  std::ignore = Run(InitializeNextFrame(std::move(onReady), std::move(onError)));
}

Task<> SandboxConsent::InitializeNextFrame(std::function<void(ConsentReadyStatus)> onReady,
                                           std::function<void(std::string error)> onError) {
  // The wait keeps both callbacks from running inside the Initialize call, so the caller can
  // finish its own setup first.
  co_await NextFrame();
  if (_settings.failInitialization) {
    onError("The consent platform could not start (sandbox setting)");
    co_return;
  }
  _initialized = true;
  // The first value is true as long as no answer is on record.
  onReady(ConsentReadyStatus{!_stored.answered, _stored.consents});
}

// Keeps the order of _settings.services, which the second layer relies on to match names to draft
// entries by index.
std::vector<ServiceConsent> SandboxConsent::AllServices(bool granted) const {
  std::vector<ServiceConsent> consents;
  consents.reserve(_settings.services.size());
  for (const auto& service : _settings.services) consents.push_back({service.templateId, granted});
  return consents;
}

// The screen is down and the record saved before onDismiss runs, so the handler sees the new state
// and may open another screen. NoInteraction leaves record and file as they were.
void SandboxConsent::Answer(ConsentInteraction interaction, std::vector<ServiceConsent> consents,
                            const DismissHandler& onDismiss) {
  SandboxScreens::Close(SCREEN);
  _screenOpen = false;
  if (interaction != ConsentInteraction::NoInteraction) {
    // Replaces the whole record, so answers for services no longer in the settings drop out. The
    // list is copied here because the response below takes it by move.
    _stored = Record{true, consents};
    Save();
  }
  onDismiss(ConsentResponse{interaction, std::move(consents)});
}

void SandboxConsent::ShowFirstLayer(ConsentBannerSettings settings, std::function<void(ConsentResponse)> onDismiss) {
  SandboxCard card(SCREEN, "Your privacy");
  card.Text("body",
            "We and our partners use data for ads, analytics and attribution. Allow all of it, none of it, or choose "
            "service by service.");
  card.PrimaryButton("consentAcceptAllButton", "Accept all").Clicked.Connect(*this, [this, onDismiss] {
    Answer(ConsentInteraction::AcceptAll, AllServices(true), onDismiss);
  });
  card.SecondaryButton("consentDenyAllButton", "Deny all").Clicked.Connect(*this, [this, onDismiss] {
    Answer(ConsentInteraction::DenyAll, AllServices(false), onDismiss);
  });
  _screenOpen = true;
  card.SecondaryButton("consentMoreButton", "Choose per service").Clicked.Connect(*this, [this, settings, onDismiss] {
    ConsentBannerSettings second = settings;
    // A caller that gave no second-layer style gets the default one when the player comes from the
    // first layer.
    if (!second.secondLayer) second.secondLayer = ConsentSecondLayerStyle{};
    // Both arguments are passed by value, so they outlive the first layer, whose button started
    // this call and which the new card closes.
    ShowSecondLayer(second, onDismiss);
  });
  card.Finish();
}

void SandboxConsent::ShowSecondLayer(ConsentBannerSettings settings, std::function<void(ConsentResponse)> onDismiss) {
  // Starts from denied and lays stored answers over it. With services A and B and a stored grant
  // for A alone, A shows on and B off; a service new to the settings starts off.
  _draft = AllServices(false);
  for (auto& consent : _draft) {
    auto stored = std::ranges::find(_stored.consents, consent.templateId, &ServiceConsent::templateId);
    if (stored != _stored.consents.end()) consent.granted = stored->granted;
  }
  SandboxCard card(SCREEN, "Privacy settings");
  _screenOpen = true;
  card.Text("body", "Switch on the services you allow.");
  for (size_t index = 0; index < _draft.size(); ++index) {
    Button& toggle = card.SwitchRow("consentSwitch" + std::to_string(index), _settings.services[index].name);
    SandboxCard::ShowSwitch(toggle, _draft[index].granted);
    toggle.Clicked.Connect(*this, [this, index, &toggle] {
      _draft[index].granted = !_draft[index].granted;
      SandboxCard::ShowSwitch(toggle, _draft[index].granted);
    });
  }
  card.PrimaryButton("consentSaveButton", "Save choices").Clicked.Connect(*this, [this, onDismiss] {
    // The draft is read at the click, not when the button is connected, so it holds the switches'
    // final state.
    Answer(ConsentInteraction::Granular, _draft, onDismiss);
  });
  card.SecondaryButton("consentAcceptAllButton", "Accept all").Clicked.Connect(*this, [this, onDismiss] {
    Answer(ConsentInteraction::AcceptAll, AllServices(true), onDismiss);
  });
  card.SecondaryButton("consentDenyAllButton", "Deny all").Clicked.Connect(*this, [this, onDismiss] {
    Answer(ConsentInteraction::DenyAll, AllServices(false), onDismiss);
  });
  if (settings.secondLayer && settings.secondLayer->showCloseButton) {
    card.SecondaryButton("consentCloseButton", "Close").Clicked.Connect(*this, [this, onDismiss] {
      // Hands back the stored answers; switches moved in the draft are dropped.
      Answer(ConsentInteraction::NoInteraction, _stored.consents, onDismiss);
    });
  }
  card.Finish();
}

}  // namespace lorimend
