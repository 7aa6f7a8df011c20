#pragma once
// Fills every vendor slot with the sandbox's own service, for a build without the device's clients.

namespace lorimend {

struct SandboxSettings;

class Sandbox {
 public:
  static void Install(const SandboxSettings& settings);
};

}  // namespace lorimend
