#pragma once
// The attribution module's settings asset. The key and secret must be set; the rest concerns the tracking-permission
// wait and conversion values of iOS builds only.

#include <string>

namespace lorimend::services {

struct AttributionConfig {
  std::string sdkKey;
  std::string sdkSecret;
  bool waitForAttBeforeStart = true;
  int attWaitTimeoutSeconds = 300;
  bool manualSkan = false;

  template <class V>
  void Fields(V& v) {
    v("sdkKey", sdkKey);
    v("sdkSecret", sdkSecret);
    v("waitForAttBeforeStart", waitForAttBeforeStart);
    v("attWaitTimeoutSeconds", attWaitTimeoutSeconds);
    v("manualSkan", manualSkan);
  }
};

}  // namespace lorimend::services
