#pragma once
// Tells whether another instance of the program uses the same data folder: the first instance holds a lock on a
// file in it for as long as it runs, and the system releases it however the program ends.

#include <filesystem>
#include <optional>

namespace lorimend {

class InstanceLock {
 public:
  static constexpr const char* FILE_NAME = "instance.lock";

  // Nothing, with a logged error, when another instance holds the folder or the lock file cannot be made.
  static std::optional<InstanceLock> Acquire(const std::filesystem::path& folder);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

 private:
  explicit InstanceLock(int descriptor) : _descriptor(descriptor) {}
  int _descriptor = -1;
};

}  // namespace lorimend
