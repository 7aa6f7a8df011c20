#include "services/attribution/AttributionModule.h"

#include "services/analytics/VendorParameters.h"
#include "services/core/logging/TarsidoLog.h"

#include "engine/core/Wait.h"
#include "vendors/Vendors.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = AttributionModule::NAME;
constexpr std::string_view USD = "USD";
constexpr std::string_view WHITE_SPACE = " \t\r\n\f\v";
constexpr int HEX_BASE = 16;

Attribution& Service() {
  Attribution* service = Vendor<Attribution>::Get();
  if (!service) throw std::runtime_error("the attribution service is not part of this build");
  return *service;
}

// The sending operations never fail: without the service they only say so.
Attribution* ServiceFor(std::string_view what) {
  Attribution* service = Vendor<Attribution>::Get();
  if (!service) TarsidoLog::Warn(TAG, "The attribution service is not part of this build; {} is not sent.", what);
  return service;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A malformed escape stays as it came; a plus sign stays a plus sign.
std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      std::optional<int> high = HexDigit(text[i + 1]);
      std::optional<int> low = HexDigit(text[i + 2]);
      if (high && low) {
        decoded.push_back(static_cast<char>(*high * HEX_BASE + *low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

// Links are often encoded twice on their way through ad networks, so a result that still holds an escape is decoded
// once more.
std::string Decode(std::string_view text) {
  if (text.empty()) return std::string();
  std::string once = PercentDecoded(text);
  if (once.find('%') == std::string::npos) return once;
  return PercentDecoded(once);
}

std::string_view Trimmed(std::string_view text, std::string_view characters) {
  size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(characters);
  return text.substr(first, last - first + 1);
}

std::string_view TrimmedKeyOrValue(std::string_view text) { return Trimmed(Trimmed(text, WHITE_SPACE), "\""); }

// A flat object {"k": "v", ...}, a single k=v pair, or plain text; nothing nests and nothing is unescaped.
void MergePassthrough(std::string_view decoded, ParameterMap& raw) {
  std::string_view p = Trimmed(decoded, WHITE_SPACE);
  if (p.size() >= 2 && p.front() == '{' && p.back() == '}') {
    std::string_view inner = p.substr(1, p.size() - 2);
    while (true) {
      size_t comma = inner.find(',');
      std::string_view piece = inner.substr(0, comma);
      size_t colon = piece.find(':');
      if (colon != std::string_view::npos) {
        std::string_view key = TrimmedKeyOrValue(piece.substr(0, colon));
        if (!key.empty()) raw.Set(key, std::string(TrimmedKeyOrValue(piece.substr(colon + 1))));
      }
      if (comma == std::string_view::npos) break;
      inner = inner.substr(comma + 1);
    }
    return;
  }
  if (size_t equals = p.find('='); equals != std::string_view::npos) {
    std::string_view key = Trimmed(p.substr(0, equals), "\"");
    if (!key.empty()) raw.Set(key, std::string(p.substr(equals + 1)));
    return;
  }
  if (!p.empty()) raw.Set("passthrough", std::string(p));
}

std::optional<std::string> TextAt(const ParameterMap& raw, std::string_view key) {
  const ParameterValue* value = raw.Find(key);
  if (!value) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&value->Value())) return *text;
  return std::nullopt;
}

}  // namespace

AttributionModule::AttributionModule(AttributionConfig config, std::shared_ptr<IConsentModule> consent)
    : _config(std::move(config)), _consent(std::move(consent)) {
  if (_config.sdkKey.empty()) {
    throw std::logic_error(
        "SingularConfig.SdkKey is empty. The Singular SDK Key is required (from Singular Dashboard > Developer Tools > "
        "SDK Integration).");
  }
  if (_config.sdkSecret.empty())
    throw std::logic_error(
        "SingularConfig.SdkSecret is empty. The Singular SDK Secret is required alongside the SDK Key.");
}

Task<> AttributionModule::InitializeAsync() {
  auto self = shared_from_this();
  co_await NextFrame();
  Attribution& service = Service();
  std::weak_ptr<AttributionModule> weak = weak_from_this();
  service.SetLinkHandler([weak](const ResolvedLink& link) {
    if (auto module = weak.lock()) module->OnLinkResolved(link);
  });
  TarsidoLog::Info(TAG, "DeepLink handler registered.");
  service.Start();
  _mapper.Subscribe();
  _isReady = true;
  TarsidoLog::Info(TAG, "Singular SDK started.");
}

void AttributionModule::Shutdown() {
  _mapper.Dispose();
  _deepLinkHandler = nullptr;
  _pendingDeepLink.reset();
  _isReady = false;
}

void AttributionModule::LogEvent(std::string_view eventName, const ParameterMap& parameters) {
  if (Attribution* service = ServiceFor(eventName)) service->Event(eventName, ToVendorParameters(parameters));
}

void AttributionModule::LogRevenueEvent(std::string_view eventName, double amountUsd, const ParameterMap& parameters) {
  if (Attribution* service = ServiceFor(eventName)) {
    service->CustomRevenue(eventName, USD, amountUsd, ToVendorParameters(parameters));
  }
}

void AttributionModule::SetCustomerUserId(std::string_view userId) {
  if (Attribution* service = ServiceFor("the customer user id")) service->SetCustomUserId(userId);
}

void AttributionModule::RegisterDeepLinkHandler(DeepLinkHandler handler) {
  _deepLinkHandler = std::move(handler);
  if (!_pendingDeepLink) return;
  TarsidoLog::Info(TAG, "DeepLink: delivering buffered link to newly registered handler.");
  DeepLinkData link = *std::exchange(_pendingDeepLink, std::nullopt);
  if (_deepLinkHandler) _deepLinkHandler(link);
}

void AttributionModule::OnLinkResolved(const ResolvedLink& link) {
  try {
    TarsidoLog::Info(TAG, "[DeepLink] Resolved — deferred={} url={}", link.isDeferred ? "True" : "False", link.url);
    ParameterMap raw;
    for (const auto& [name, value] : link.urlParameters) raw.Set(name, Decode(value));
    if (!link.passthrough.empty()) {
      TarsidoLog::Info(TAG, "[DeepLink] Passthrough: {}", link.passthrough);
      MergePassthrough(Decode(link.passthrough), raw);
    }
    std::string keys;
    for (const auto& entry : raw) keys += (keys.empty() ? "" : ", ") + entry.key;
    TarsidoLog::Info(TAG, "[DeepLink] Raw keys: {}", keys);
    DeepLinkData data{
        link.url,      TextAt(raw, "utm_campaign"), TextAt(raw, "utm_source"), link.isDeferred, link.passthrough,
        std::move(raw)};
    if (_deepLinkHandler) {
      _deepLinkHandler(data);
      return;
    }
    TarsidoLog::Info(TAG, "[DeepLink] No handler registered yet — buffering link.");
    _pendingDeepLink = std::move(data);
  } catch (...) {
    TarsidoLog::Error(TAG, "[DeepLink] Dispatch failed: {}", DescribeError(std::current_exception()));
  }
}

}  // namespace lorimend::services
