/*
 * Holds an exclusive flock on a file in the data folder through one owned descriptor. Acquire
 * opens and locks the file, and the object it returns keeps the descriptor until a move hands it
 * on or the destructor closes it.
 */
#include "engine/io/InstanceLock.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lorimend {

constexpr mode_t LOCK_FILE_MODE = 0644;

std::optional<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& folder) {
  if (!Folders::EnsureDirectory(folder)) return std::nullopt;
  std::filesystem::path file = folder / FILE_NAME;
  // The lock belongs to the open file description, so O_CLOEXEC keeps a program started from this
  // one from holding it on.
  int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LOCK_FILE_MODE);
  if (descriptor < 0) {
    Log::Error("[InstanceLock] cannot open {}: {}", file.string(), std::strerror(errno));
    return std::nullopt;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as close may overwrite errno.
    int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK)
      Log::Error("[InstanceLock] another instance is already running on {}", folder.string());
    else
      Log::Error("[InstanceLock] cannot lock {}: {}", file.string(), std::strerror(error));
    return std::nullopt;
  }
  return InstanceLock(descriptor);
}

// The source is left at -1, so its destructor does not close the descriptor and drop the lock.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    if (_descriptor >= 0) ::close(_descriptor);
    _descriptor = std::exchange(other._descriptor, -1);
  }
  return *this;
}

InstanceLock::~InstanceLock() {
  // Closing the file releases the lock.
  if (_descriptor >= 0) ::close(_descriptor);
}

}  // namespace lorimend
