/*
 * Keeps typed values in memory in front of an SQLite file. Opening loads the rows into _values,
 * which the getters read; the setters go through Put, which changes _values at once and notes the
 * change in _pending, and Flush replays those notes in one transaction. After a commit the library
 * calls AfterCommit, which starts a checkpoint on a worker once the log is long enough. When no
 * store can be opened, _db stays null and the values live in memory alone.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Workers.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <system_error>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

constexpr int BUSY_TIMEOUT_MILLISECONDS = 2000;
// The log is copied into the file once it holds this many pages, the size at which the library itself would.
constexpr int CHECKPOINT_PAGES = 1000;
// SQLite keeps the log and its shared index beside the file under these suffixes, so they have to
// move along with it.
constexpr const char* SIDE_FILES[] = {"-wal", "-shm"};

// Owns a prepared statement.
class Statement {
 public:
  // When the SQL cannot be prepared the statement stays null, which callers test with operator
  // bool or leave to sqlite3_step to report.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_statement, nullptr); }
  ~Statement() { sqlite3_finalize(_statement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* Get() const { return _statement; }
  explicit operator bool() const { return _statement != nullptr; }

 private:
  sqlite3_stmt* _statement = nullptr;
};

// Fills problem only on failure. The library allocates message, so it is freed here once its text
// is copied.
bool Execute(sqlite3* db, const char* sql, std::string& problem) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  problem = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// The single text a one-row pragma answers.
std::optional<std::string> PragmaText(sqlite3* db, const char* sql, std::string& problem) {
  Statement statement(db, sql);
  if (!statement || sqlite3_step(statement.Get()) != SQLITE_ROW) {
    problem = sqlite3_errmsg(db);
    return std::nullopt;
  }
  const unsigned char* text = sqlite3_column_text(statement.Get(), 0);
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

// Copies the log into the file through a connection of its own, so that the disk's sync waits on a worker. Passive:
// it never holds up a commit, and the log starts over at the first commit after it.
std::string CheckpointFile(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string problem;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : "out of memory";
  } else {
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MILLISECONDS);
    // A connection learns that the file keeps a log when it first reads it.
    auto mode = PragmaText(db, "PRAGMA journal_mode", problem);
    if (mode && *mode != "wal") problem = "the file keeps no log";
    if (problem.empty() &&
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
      problem = sqlite3_errmsg(db);
  }
  // A failed open can still leave a handle, so it is closed on both paths; closing null does
  // nothing.
  sqlite3_close(db);
  return problem;
}

// The path is taken by value so that the coroutine's frame owns it, and the lambda copies it again
// for the worker: the job touches no member of Preferences and may outlast it.
Task<> Checkpoint(fs::path file) {
  std::string problem = co_await Workers::Run([file] { return CheckpointFile(file); });
  if (!problem.empty()) Log::Warning("[Preferences] cannot checkpoint {}: {}", file.string(), problem);
}

std::string Timestamp() {
  std::time_t now = static_cast<std::time_t>(UnixNow());
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The text takes 15 characters, eight for the day, a dash and six for the time, plus the
  // terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

Preferences::Preferences(fs::path file) : _file(std::move(file)) { Open(); }

Preferences::~Preferences() {
  if (!_pending.empty() || _clearAll) Flush();
  Close();
}

// Tries the file as it is, and when that fails sets it aside and tries once more. After a second
// failure TryOpen has left _db null and _values empty, so the getters give fallbacks until
// something is set.
void Preferences::Open() {
  if (_file.has_parent_path()) Folders::EnsureDirectory(_file.parent_path());
  auto problem = TryOpen();
  if (!problem) return;
  std::error_code error;
  if (fs::exists(_file, error)) MoveAside(*problem);
  if (auto again = TryOpen()) {
    Log::Error("[Preferences] cannot make a fresh store at {}: {}; preferences last only until the program ends",
               _file.string(), *again);
  }
}

// Starts from a closed connection and empty values, so it can be called again, and returns to that
// state on failure. Later steps run only when the earlier ones succeeded, so problem names the
// first thing that went wrong.
std::optional<std::string> Preferences::TryOpen() {
  Close();
  _values.clear();
  if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string problem = _db ? sqlite3_errmsg(_db) : "out of memory";
    Close();
    return problem;
  }
  sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MILLISECONDS);
  std::string problem;
  auto mode = PragmaText(_db, "PRAGMA journal_mode=WAL", problem);
  if (mode && *mode != "wal") problem = "cannot switch to WAL mode";
  // quick_check answers "ok" for a sound file; otherwise its first row describes the damage.
  auto check = mode && problem.empty() ? PragmaText(_db, "PRAGMA quick_check", problem) : std::nullopt;
  if (check && *check != "ok") problem = "integrity check failed: " + *check;
  // A commit is written through to the file before it returns, so it survives the program being killed; only the
  // sync to the disk, which can stall a frame for a fifth of a second, waits for the checkpoint. A power cut can take
  // back the last commits, never leave the file half written.
  bool ready = check && problem.empty() && Execute(_db, "PRAGMA synchronous=NORMAL", problem) &&
               Execute(_db, "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY, value)", problem);
  // Takes the place of the library's own automatic checkpoint, which would run on this thread as
  // part of the commit. The hook keeps a raw pointer to this object, so the object must stay at
  // one address; the deleted copy operations see to that.
  if (ready) sqlite3_wal_hook(_db, &Preferences::AfterCommit, this);
  if (ready) {
    Statement select(_db, "SELECT key, value FROM preferences");
    int step = select ? sqlite3_step(select.Get()) : SQLITE_ERROR;
    for (; step == SQLITE_ROW; step = sqlite3_step(select.Get())) {
      const unsigned char* key = sqlite3_column_text(select.Get(), 0);
      // SQLite lets a TEXT primary key be NULL, so such a row is possible and is skipped.
      if (!key) continue;
      std::string name(reinterpret_cast<const char*>(key));
      // The value column has no declared type, so SQLite keeps the type that was bound: 2.0 comes
      // back as SQLITE_FLOAT, not as an integer. Blobs and NULLs do not enter _values.
      switch (sqlite3_column_type(select.Get(), 1)) {
        case SQLITE_INTEGER:
          _values[name] = static_cast<int64_t>(sqlite3_column_int64(select.Get(), 1));
          break;
        case SQLITE_FLOAT:
          _values[name] = sqlite3_column_double(select.Get(), 1);
          break;
        case SQLITE_TEXT:
          _values[name] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 1)));
          break;
        default:
          break;
      }
    }
    // Any other code means the rows ended early, and a partly read store is given up rather than
    // used.
    if (step != SQLITE_DONE) {
      problem = sqlite3_errmsg(_db);
      ready = false;
    }
  }
  if (ready) return std::nullopt;
  Close();
  _values.clear();
  return problem;
}

// Relies on TryOpen having closed the connection, since the files are renamed underneath it. When
// the rename fails the old file stays in place, and Open tries that same file again.
void Preferences::MoveAside(const std::string& problem) {
  std::error_code error;
  std::string base = _file.string() + ".corrupt-" + Timestamp();
  fs::path aside = base;
  // Counts on to a free name, so an older store set aside is never replaced.
  for (int attempt = 1; fs::exists(aside, error); ++attempt) aside = base + "-" + std::to_string(attempt);
  fs::rename(_file, aside, error);
  if (error) {
    Log::Error("[Preferences] {} is unreadable ({}) and cannot be moved aside: {}", _file.string(), problem,
               error.message());
    return;
  }
  // A log left under the old name would lie beside the fresh store as if it were its own.
  for (const char* suffix : SIDE_FILES) {
    std::error_code ignored;
    if (fs::exists(_file.string() + suffix, ignored))
      fs::rename(_file.string() + suffix, aside.string() + suffix, ignored);
  }
  Log::Error("[Preferences] {} is unreadable ({}); moved aside to {} and starting fresh", _file.string(), problem,
             aside.string());
}

// Runs within the COMMIT of Flush, so it only starts the work. A log of 999 pages does nothing and
// one of 1000 starts a checkpoint; while that runs, further commits start no second one.
int Preferences::AfterCommit(void* self, sqlite3* /*db*/, const char* /*name*/, int pages) {
  auto& preferences = *static_cast<Preferences*>(self);
  if (pages >= CHECKPOINT_PAGES && !preferences._checkpoint.IsRunning())
    preferences._checkpoint = Checkpoint(preferences._file);
  // Any other code would be handed back as the result of the COMMIT.
  return SQLITE_OK;
}

void Preferences::Close() {
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto found = _values.find(key);
  if (found == _values.end() || !std::holds_alternative<int64_t>(found->second)) return fallback;
  // The file may hold a wider integer than SetInt writes: 5000000000 reads as 2147483647, not as
  // its low 32 bits.
  return static_cast<int>(std::clamp<int64_t>(std::get<int64_t>(found->second), std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
  auto found = _values.find(key);
  if (found == _values.end() || !std::holds_alternative<double>(found->second)) return fallback;
  return static_cast<float>(std::get<double>(found->second));
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
  auto found = _values.find(key);
  if (found == _values.end() || !std::holds_alternative<std::string>(found->second)) return fallback;
  return std::get<std::string>(found->second);
}

bool Preferences::Has(std::string_view key) const { return _values.find(key) != _values.end(); }

void Preferences::SetInt(std::string_view key, int value) { Put(key, Value(static_cast<int64_t>(value))); }

void Preferences::SetFloat(std::string_view key, float value) { Put(key, Value(static_cast<double>(value))); }

void Preferences::SetString(std::string_view key, std::string value) { Put(key, Value(std::move(value))); }

void Preferences::Delete(std::string_view key) { Put(key, std::nullopt); }

// Changes made before the clear are dropped, as it would undo them; those made after it collect in
// _pending, and Flush writes them after its DELETE. Setting a, clearing, then setting b leaves
// only b.
void Preferences::DeleteAll() {
  _values.clear();
  _pending.clear();
  _clearAll = true;
}

// Keeps just the latest change for each key, so setting one key ten times between flushes writes
// one row.
void Preferences::Put(std::string_view key, std::optional<Value> value) {
  if (value)
    _values.insert_or_assign(std::string(key), *value);
  else if (auto found = _values.find(key); found != _values.end())
    _values.erase(found);
  // The value is moved away here, so _values must have taken its copy before this.
  _pending.insert_or_assign(std::string(key), std::move(value));
}

bool Preferences::Flush() {
  if (_pending.empty() && !_clearAll) return true;
  // With no store open, the changes stay pending and readable from memory.
  if (!_db) return false;
  std::string problem;
  // IMMEDIATE takes the write lock at the start, so another writer is waited for here and not
  // halfway through the changes.
  bool written = Execute(_db, "BEGIN IMMEDIATE", problem);
  if (written && _clearAll) written = Execute(_db, "DELETE FROM preferences", problem);
  Statement upsert(_db,
                   "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  Statement remove(_db, "DELETE FROM preferences WHERE key = ?1");
  for (auto entry = _pending.begin(); written && entry != _pending.end(); ++entry) {
    const auto& [key, value] = *entry;
    sqlite3_stmt* statement = value ? upsert.Get() : remove.Get();
    // A statement that has run must be reset before it can be bound again.
    sqlite3_reset(statement);
    // SQLITE_STATIC makes the library use the text without copying it, which holds because
    // _pending does not change during the loop.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
      if (auto* integer = std::get_if<int64_t>(&*value))
        sqlite3_bind_int64(statement, 2, *integer);
      else if (auto* real = std::get_if<double>(&*value))
        sqlite3_bind_double(statement, 2, *real);
      else {
        const auto& text = std::get<std::string>(*value);
        sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
      problem = sqlite3_errmsg(_db);
      written = false;
    }
  }
  if (written) written = Execute(_db, "COMMIT", problem);
  // One failed step undoes the whole transaction. _pending and _clearAll are kept, so the next
  // Flush repeats all of it.
  if (!written) {
    std::string ignored;
    Execute(_db, "ROLLBACK", ignored);
    Log::Error("[Preferences] cannot write {}: {}", _file.string(), problem);
    return false;
  }
  _pending.clear();
  _clearAll = false;
  return true;
}

}  // namespace lorimend
