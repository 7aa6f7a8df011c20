#pragma once
// The key-value preference store: integers, floats and strings by key, in an SQLite file in WAL mode. Reads come
// from memory. Changes are buffered until Flush, which writes them all in one transaction: a flush is a commit, and a
// kill at any instant leaves the file as of the last flush, never half written. The log is checkpointed on a worker. A
// file that cannot be read is moved aside under a timestamped name, never deleted, and a fresh store takes its place.
// Main thread only.

#include "engine/core/Task.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace lorimend {

class Preferences {
 public:
  static constexpr std::string_view FILE_NAME = "preferences.db";

  explicit Preferences(std::filesystem::path file);
  // Flushes what is pending.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A key that holds a value of another type reads as the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string fallback = {}) const;
  bool Has(std::string_view key) const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  void Delete(std::string_view key);
  void DeleteAll();

  // Commits every change since the last flush; false, and a logged error, when the file refuses them (they stay
  // pending for the next flush).
  bool Flush();

 private:
  using Value = std::variant<int64_t, double, std::string>;

  void Open();
  // Why the file cannot serve as the store, if it cannot.
  std::optional<std::string> TryOpen();
  void MoveAside(const std::string& problem);
  void Close();
  void Put(std::string_view key, std::optional<Value> value);
  // Called by the library after each commit with the pages the log holds.
  static int AfterCommit(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  std::map<std::string, Value, std::less<>> _values;
  // Keys changed since the last flush; nothing means deleted.
  std::map<std::string, std::optional<Value>, std::less<>> _pending;
  bool _clearAll = false;
  Task<> _checkpoint;
};

}  // namespace lorimend
