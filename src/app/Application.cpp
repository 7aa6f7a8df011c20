/*
 * Start builds the program up in steps that rely on the ones before them, and returns early with
 * an exit status when a step it needs fails. Run then repeats the same round until a quit is asked
 * for: wait for the pacer, pump events, run a frame. StepFrame does one such round on a clock
 * moved by hand. Signals and the window's own quit request meet in QuitRequested, and Shutdown
 * takes down what Start built. Window input reaches the game through handlers that pass it on to
 * PointerInput and TextInput.
 */
#include "app/Application.h"

#include "app/FrameTimeRecord.h"
#include "app/StartupHookList.h"
#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/InstanceLock.h"
#include "engine/io/Settings.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Window.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Startup.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/input/TextInput.h"
#include "game/locale/LocalizationManager.h"
#include "scenes/Scenes.h"
#include "services/core/ServicePreferences.h"
#include "vendors/sandbox/Sandbox.h"
#include "vendors/sandbox/SandboxScreens.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <atomic>
#include <csignal>

namespace lorimend {
namespace {

// The published sample story, beside the program.
constexpr const char* SAMPLE_CONTENT_FOLDER = "content";
// A developer scene keeps whatever it stores in a scratch store of its own, so the player's save stays as it was.
constexpr const char* DEVELOPER_PREFERENCES = "developer-scene-preferences.db";
// The game's own app icon, drawn at the size it declares; a window without it shows the desktop's generic one.
constexpr const char* APP_ICON = "app-icon.svg";

// Set from the signal handler and read by QuitRequested in the loop; the handler does nothing
// else, as little is allowed inside one.
std::atomic<bool> signalledQuit{false};

void OnQuitSignal(int) { signalledQuit = true; }

void InstallQuitSignals() {
  struct sigaction action{};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Keys without an editing meaning give nullopt, and the KeyDown handler drops them.
std::optional<EditKey> EditKeyFor(Key key) {
  switch (key) {
    case Key::Backspace:
      return EditKey::Backspace;
    case Key::Delete:
      return EditKey::Delete;
    case Key::Left:
      return EditKey::Left;
    case Key::Right:
      return EditKey::Right;
    case Key::Home:
      return EditKey::Home;
    case Key::End:
      return EditKey::End;
    case Key::Enter:
      return EditKey::Submit;
    case Key::SelectAll:
      return EditKey::SelectAll;
    case Key::Paste:
      return EditKey::Paste;
  }
  return std::nullopt;
}

// Raw window input takes the same path as the driver's scripted input.
void RouteWindowInput() {
  InputEvents::Get()
      .Pointer
      .Connect([](const WindowPointerEvent& event) {
        switch (event.phase) {
          case PointerPhase::Press:
            PointerInput::Press(event.position);
            break;
          case PointerPhase::Move:
            PointerInput::Move(event.position);
            break;
          case PointerPhase::Release:
            PointerInput::Release(event.position);
            break;
          case PointerPhase::Wheel:
            PointerInput::Wheel(event.position, event.wheel);
            break;
        }
      })
      .Release();
  InputEvents::Get().Text.Connect([](const std::string& text) { TextInput::Type(text); }).Release();
  InputEvents::Get()
      .KeyDown
      .Connect([](const KeyEvent& event) {
        if (auto key = EditKeyFor(event.key)) TextInput::Press(*key, event.shift);
      })
      .Release();
}

// The outside services are local sandboxes on this machine; their remote configuration lives on the content server.
void InstallSandboxServices(const std::string& contentUrl) {
  SandboxSettings sandbox;
  Settings::Read("sandbox", sandbox);
  // Set after the read, so the address chosen at start-up wins over one in the settings.
  sandbox.remoteConfig.contentUrl = contentUrl;
  Sandbox::Install(sandbox);
  SandboxScreens::localize = [](Label& label, std::string_view english) {
    // Looked up at each call, so a label localised while no LocalizationManager is registered gets
    // the English text as it is.
    auto* loc = DependencyResolver::Resolve<LocalizationManager>();
    if (!loc) return std::string(english);
    loc->ApplyTextSettings(&label, true);
    return loc->GetCommon(english, english);
  };
}

}  // namespace

Application::Application(Options options, Clocking clocking) : _options(std::move(options)), _clocking(clocking) {}

Application::~Application() { Shutdown(); }

std::optional<int> Application::Start() {
  if (_clocking == Clocking::Stepped) {
    // Installed first, so that whatever reads the clock during start-up already gets the stepped
    // one.
    _steppedClock = std::make_shared<SteppedClock>();
    Clock::Install(_steppedClock);
  }
  Scheduler::Get().AdoptCurrentThread();
  InstallQuitSignals();

  Folders::Install(Folders::Resolve({.dataDir = _options.dataDir}));
  if (!Folders::EnsureDirectory(Folders::Get().Persistent()) || !Folders::EnsureDirectory(Folders::Get().Temp())) {
    return 1;
  }
  // Held before the preference store in the same folder is opened, and released last in Shutdown,
  // so that two instances do not write one save.
  _lock = InstanceLock::Acquire(Folders::Get().Persistent());
  if (!_lock) return 1;
  if (auto status = LoadSettings()) return status;

  // A given address wins, then the served sample. With neither, start-up still goes on, with
  // _contentUrl left empty.
  if (_options.contentUrl) {
    _contentUrl = *_options.contentUrl;
  } else if (auto sample = Folders::Program() / SAMPLE_CONTENT_FOLDER; !std::filesystem::is_directory(sample)) {
    Log::Warning("[Application] No sample story is published at {}, and no --content-url was given", sample.string());
  } else if (_server.Start(sample)) {
    _contentUrl = _server.BaseUrl();
  }

  // The one preference store, which the service modules and the game share. A developer scene gets a fresh scratch
  // store instead: it never opens the player's save.
  if (DeveloperScene()) {
    const std::filesystem::path scratch = Folders::Get().Temp() / DEVELOPER_PREFERENCES;
    // SQLite keeps a write-ahead log and a shared-memory file beside the database; a log left
    // behind could be replayed into the new store, so all three go.
    for (const char* suffix : {"", "-wal", "-shm"}) Folders::RemoveAll(scratch.string() + suffix);
    _preferences.emplace(scratch);
  } else {
    _preferences.emplace(Folders::Get().Persistent() / Preferences::FILE_NAME);
  }
  // This hands out a pointer into _preferences, which is why Shutdown clears it before the store
  // is destroyed.
  services::ServicePreferences::Use(&*_preferences);
  InstallSandboxServices(_contentUrl);

  Window::Options windowOptions;
  windowOptions.width = _options.width;
  windowOptions.height = _options.height;
  windowOptions.hidden = _clocking == Clocking::Stepped;
  windowOptions.offscreen = _clocking == Clocking::Stepped;
  _window = Window::Open(windowOptions);
  if (!_window) return 1;
  _window->SetIcon((Folders::Get().Assets() / "art" / APP_ICON).string());
  _renderer = Renderer::Create(
      *_window, {.headless = _clocking == Clocking::Stepped, .software = _clocking == Clocking::Stepped});
  if (!_renderer) return 1;
  SceneManager::Get().SetScreenSize(_window->Size());
  RouteWindowInput();

  RegisterScenes(SceneManager::Get(), _contentUrl);
  // The game's start-up hooks wipe, boot and load for the player; a developer scene runs only the tools' own.
  if (DeveloperScene()) {
    AddDeveloperStartupHooks();
  } else {
    AddStartupHooks();
  }
  StartupHooks::Run(StartupStage::Registration);
  StartupHooks::Run(StartupStage::AfterCodeLoad);
  StartupHooks::Run(StartupStage::BeforeFirstScene);
  if (!SceneManager::Get().LoadNow(_options.scene.value_or(BOOT_SCENE))) return 1;
  StartupHooks::Run(StartupStage::AfterFirstScene);
  _started = true;
  return std::nullopt;
}

// The shipped settings are loaded first and the --settings file is patched over them, so its
// values win. Broken shipped settings give exit status 1, an unusable --settings file gives 2, and
// nullopt means that start-up can go on.
std::optional<int> Application::LoadSettings() {
  std::string error;
  if (!Settings::Load(Folders::Get().Assets() / "settings", &error)) {
    Log::Error("[Application] The shipped settings are broken: {}", error);
    return 1;
  }
  if (!_options.settingsFile) return std::nullopt;
  const std::string name = _options.settingsFile->string();
  auto text = Files::Read(*_options.settingsFile);
  if (!text) {
    Log::Error("[Application] --settings {}: the file cannot be read", name);
    return 2;
  }
  auto patch = JsonValue::Parse(*text, &error);
  if (!patch || !Settings::ApplyPatch(*patch, &error)) {
    Log::Error("[Application] --settings {}: {}", name, error);
    return 2;
  }
  return std::nullopt;
}

// _window is null before Start and after Shutdown, when only a signal counts.
bool Application::QuitRequested() const { return signalledQuit || (_window && _window->QuitRequested()); }

int Application::Run() {
  FramePacer pacer;
  std::optional<FrameTimeRecord> record;
  if (_options.frameTimesFile) record.emplace(*_options.frameTimesFile);
  while (!QuitRequested()) {
    float delta = pacer.WaitForNextFrame();
    // Taken after the pacer's wait, so the work leaves out the sleep: a 16.7 ms interval with 4 ms
    // spent here is recorded as 16.7 and 4.
    const double start = Clock::Get().RealSeconds();
    _window->PumpEvents();
    FrameLoop::Get().RunFrame(delta);
    if (record) record->Add(start, delta, Clock::Get().RealSeconds() - start);
  }
  Shutdown();
  // The record is written after the shutdown; a failed write turns the exit status to 1.
  return record && !record->Save() ? 1 : 0;
}

// For Clocking::Stepped only, as _steppedClock is null otherwise. The clock moves before the frame
// runs, so the frame sees the new time.
void Application::StepFrame(float seconds) {
  // Stepped frames are not paced, so background work gets its chance to finish here; an idle
  // scheduler costs no wait.
  if (Scheduler::Get().BusyCount() > 0) Scheduler::Get().WaitForBackground(seconds);
  _steppedClock->Advance(seconds);
  _window->PumpEvents();
  FrameLoop::Get().RunFrame(seconds);
}

// Scenes go first, while the window, the renderer and the services they may use still exist. The
// renderer goes before the window it was created on, and the lock goes last, once the store is
// closed. _shutDown is set at the top, so the destructor's call after Run's does nothing.
void Application::Shutdown() {
  if (_shutDown || !_started) return;
  _shutDown = true;
  SceneManager::Get().NotifyQuit();
  SceneManager::Get().UnloadAll();
  StopAllTasks();
  _renderer.reset();
  _window.reset();
  _server.Stop();
  services::ServicePreferences::Use(nullptr);
  _preferences.reset();
  _lock.reset();
}

}  // namespace lorimend
