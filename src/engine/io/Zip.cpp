/*
 * Extracts zip archives through libzip, either whole or one entry at a time. ExtractNow first
 * lists and checks the entries, then makes the folders and streams the files, noting each path it
 * creates so that a failure or a cancellation can remove them again. Extract wraps ExtractNow in a
 * worker job and posts its progress to the main thread. Failures travel as a ZipResult, whose
 * first error ends the run.
 */
#include "engine/io/Zip.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

// Also sets how often a cancellation is noticed within an entry, as WriteEntry looks once for each
// chunk.
constexpr size_t CHUNK_BYTES = 64 * 1024;
// Progress is reported in steps of this fraction at the finest, and at every entry's end.
constexpr float PROGRESS_STEP = 0.01f;
// Archives made on Unix keep the file mode in the upper 16 bits of the external attributes.
constexpr int UNIX_MODE_SHIFT = 16;
constexpr mode_t NEW_FILE_MODE = 0644;

// The archive is only read, so it is discarded, not closed with a write. EntryFile handles live
// within WriteEntry and so end before the archive they read from.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

// Drops the result of fclose, which is why WriteEntry closes the file by hand when all went well.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

ZipResult Failure(ZipError error, std::string message, std::string entry = {}) {
  ZipResult result;
  result.error = error;
  result.message = std::move(message);
  result.entry = std::move(entry);
  return result;
}

// Gives the caller ownership of the archive, or fills failure. ZIP_CHECKCONS adds consistency
// checks, so a damaged archive can be turned down here as NotAZip before an entry is looked at.
std::optional<Archive> Open(const fs::path& path, ZipResult& failure) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    failure = Failure(ZipError::NotAZip, fmt::format("cannot open {}: {}", path.string(), zip_error_strerror(&error)));
    zip_error_fini(&error);
    return std::nullopt;
  }
  return Archive(archive);
}

struct Entry {
  zip_uint64_t index;
  std::string name;
  // The entry's folders and file below the destination folder.
  fs::path relative;
  fs::path target;
  // Follows from a slash at the end of the name, not from the Unix mode.
  bool folder;
  // The declared size, which caps what WriteEntry accepts; 0 when the archive gives none, so that
  // entry may then hold no data.
  zip_uint64_t size;
};

// Why an entry may not be extracted, if it may not.
std::optional<std::string> Refuse(zip_t* archive, zip_uint64_t index, const std::string& name) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    // Attributes of 0xA1FF0000 shift down to 0xA1FF, octal 0120777, whose type bits 0120000 are
    // S_IFLNK.
    mode_t type = (attributes >> UNIX_MODE_SHIFT) & S_IFMT;
    if (type == S_IFLNK) return "a symbolic link";
    // A type of 0 means that the mode records no type, and such an entry is accepted.
    if (type != 0 && type != S_IFREG && type != S_IFDIR) return "a special file";
  }
  if (name.empty()) return "a nameless entry";
  return std::nullopt;
}

// Every entry, checked; nothing is written until the whole archive has passed.
std::optional<std::vector<Entry>> ListEntries(zip_t* archive, const fs::path& folder, ZipResult& failure) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count <= 0) {
    failure = Failure(ZipError::NotAZip, "the archive holds no entries");
    return std::nullopt;
  }
  std::vector<Entry> entries;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    const char* rawName = zip_get_name(archive, index, 0);
    std::string name = rawName ? rawName : "";
    auto reason = Refuse(archive, index, name);
    // Joined to an empty path to get the part below the destination. With a reason already found
    // the join is skipped, and without one a failed join gives the "leave the folder" message.
    std::optional<fs::path> relative = reason ? std::nullopt : Folders::SafeJoin(fs::path(), name);
    if (!relative) {
      failure =
          Failure(ZipError::UnsafeEntry,
                  fmt::format("refused entry \"{}\": {}", name, reason.value_or("it would leave the folder")), name);
      return std::nullopt;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_uint64_t size = zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    // name.back() needs a character, and Refuse has already turned down empty names.
    entries.push_back({index, name, *relative, folder / *relative, name.back() == '/', size});
  }
  return entries;
}

ZipResult LinkInTheWay(const std::string& entry, const fs::path& path) {
  return Failure(ZipError::UnsafeEntry,
                 fmt::format("refused entry \"{}\": a symbolic link is in the way at {}", entry, path.string()), entry);
}

// Opens a file for writing without following a symbolic link at its place, and remembers it when it is new.
std::unique_ptr<std::FILE, FileCloser> OpenForWriting(const fs::path& target, std::vector<fs::path>& created) {
  // O_EXCL tells a new file from one that was there, and only a new one goes into created, so
  // undoing an extraction does not delete a file it did not make. A symbolic link also answers
  // EEXIST here; the second open then fails on it with ELOOP, which WriteEntry reports as a link
  // in the way.
  int descriptor = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
  if (descriptor >= 0) {
    created.push_back(target);
  } else if (errno == EEXIST) {
    descriptor = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  }
  if (descriptor < 0) return nullptr;
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(descriptor, "wb"));
  // Without a stream nothing else owns the descriptor.
  if (!file) ::close(descriptor);
  return file;
}

// Streams one entry into a file; a lying size cannot make it write more than the entry declares.
ZipResult WriteEntry(zip_t* archive, const Entry& entry, const fs::path& target, const CancelToken* cancel,
                     const std::function<void(zip_uint64_t)>& onBytes, std::vector<fs::path>& created) {
  EntryFile in(zip_fopen_index(archive, entry.index, 0));
  if (!in) return Failure(ZipError::Corrupt, fmt::format("cannot read entry: {}", zip_strerror(archive)), entry.name);
  auto out = OpenForWriting(target, created);
  if (!out && errno == ELOOP) return LinkInTheWay(entry.name, target);
  if (!out)
    return Failure(ZipError::Write, fmt::format("cannot write {}: {}", target.string(), std::strerror(errno)),
                   entry.name);
  std::vector<char> buffer(CHUNK_BYTES);
  zip_uint64_t written = 0;
  for (;;) {
    // ExtractEntry passes no token, so its write cannot be cancelled.
    if (cancel && cancel->IsCancelled()) return Failure(ZipError::Cancelled, "cancelled", entry.name);
    zip_int64_t read = zip_fread(in.get(), buffer.data(), buffer.size());
    if (read < 0)
      return Failure(ZipError::Corrupt, fmt::format("entry data is damaged: {}", zip_file_strerror(in.get())),
                     entry.name);
    if (read == 0) break;
    written += static_cast<zip_uint64_t>(read);
    // Tested before the write, so the excess never reaches the file. With a declared size of
    // 100000, reads of 65536 and 34464 bytes pass, and one byte more fails.
    if (written > entry.size) return Failure(ZipError::Corrupt, "entry data is longer than declared", entry.name);
    if (std::fwrite(buffer.data(), 1, static_cast<size_t>(read), out.get()) != static_cast<size_t>(read))
      return Failure(ZipError::Write, fmt::format("cannot write {}: {}", target.string(), std::strerror(errno)),
                     entry.name);
    onBytes(static_cast<zip_uint64_t>(read));
  }
  // Buffered bytes may reach the file only now, so a full disk can first show here. release keeps
  // the deleter from closing the file a second time.
  if (std::fclose(out.release()) != 0)
    return Failure(ZipError::Write, fmt::format("cannot write {}: {}", target.string(), std::strerror(errno)),
                   entry.name);
  ZipResult result;
  result.bytes = static_cast<int64_t>(written);
  return result;
}

// Creates the folders that lead to a path, remembering those it made.
bool MakeFolders(const fs::path& folder, std::vector<fs::path>& created, std::string& problem) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path step = folder; !step.empty() && !fs::exists(step, error); step = step.parent_path()) {
    missing.push_back(step);
    // The root is its own parent, so without this the walk would not end.
    if (step == step.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, error) && error) {
      problem = fmt::format("cannot create folder {}: {}", it->string(), error.message());
      return false;
    }
    created.push_back(*it);
  }
  // Also catches a path that existed from the start but is a file, for which nothing was missing.
  if (!fs::is_directory(folder, error)) {
    problem = fmt::format("cannot create folder {}: a file is in the way", folder.string());
    return false;
  }
  return true;
}

// Creates the folders of an entry below the destination folder, remembering those it made. A symbolic link already
// there is refused, as following it could lead outside; so is one at the entry's own place.
ZipResult MakeEntryFolders(const fs::path& folder, const Entry& entry, std::vector<fs::path>& created) {
  fs::path step = folder;
  for (const fs::path& part : entry.relative) {
    step /= part;
    std::error_code error;
    // Looks at the link itself; fs::status would follow it and report what it points to.
    fs::file_status status = fs::symlink_status(step, error);
    if (fs::is_symlink(status)) return LinkInTheWay(entry.name, step);
    bool last = step == entry.target;
    // For "a/b.txt" the first step is the folder a, made if missing; the second is the file's own
    // place, which has had its link check and is left to WriteEntry.
    if ((last && !entry.folder) || fs::is_directory(status)) continue;
    if (fs::exists(status))
      return Failure(ZipError::Write, fmt::format("cannot create folder {}: a file is in the way", step.string()),
                     entry.name);
    // False without an error means that the folder appeared in the meantime, so it is used but not
    // recorded as made here.
    if (fs::create_directory(step, error)) {
      created.push_back(step);
    } else if (error) {
      return Failure(ZipError::Write, fmt::format("cannot create folder {}: {}", step.string(), error.message()),
                     entry.name);
    }
  }
  return ZipResult();
}

// Goes backwards so that files go before the folders holding them. fs::remove does not delete a
// folder that still has something in it, so one that others have put files in stays.
void RemoveCreated(const std::vector<fs::path>& created) {
  std::error_code ignored;
  for (auto it = created.rbegin(); it != created.rend(); ++it) fs::remove(*it, ignored);
}

void LogFailure(const fs::path& archive, const ZipResult& result) {
  if (result.error == ZipError::Cancelled)
    Log::Info("[Zip] extraction of {} cancelled", archive.string());
  else
    Log::Error("[Zip] cannot extract {}: {}", archive.string(), result.message);
}

}  // namespace

std::string_view ZipErrorName(ZipError error) {
  switch (error) {
    case ZipError::None:
      return "None";
    case ZipError::NotAZip:
      return "NotAZip";
    case ZipError::UnsafeEntry:
      return "UnsafeEntry";
    case ZipError::Corrupt:
      return "Corrupt";
    case ZipError::MissingEntry:
      return "MissingEntry";
    case ZipError::Write:
      return "Write";
    case ZipError::Cancelled:
      return "Cancelled";
  }
  // Reached only by a value outside the enumerators above.
  return "Unknown";
}

// Blocks until done and calls onProgress on the calling thread. Counts in the result grow only
// while it succeeds: a failure replaces the whole result, dropping the files and bytes counted so
// far.
ZipResult Zip::ExtractNow(const fs::path& archivePath, const fs::path& folder, const Progress& onProgress,
                          const CancelToken& cancel) {
  ExpectOffMainThread("zip extraction");
  ZipResult failure;
  auto archive = Open(archivePath, failure);
  std::optional<std::vector<Entry>> entries;
  if (archive) entries = ListEntries(archive->get(), folder, failure);
  if (!entries) {
    LogFailure(archivePath, failure);
    return failure;
  }

  zip_uint64_t totalBytes = 0;
  for (const auto& entry : *entries) totalBytes += entry.size;
  zip_uint64_t doneBytes = 0;
  float reported = 0;
  auto report = [&](bool always) {
    // With no bytes to write, the first file that finishes reports 1, with no division by zero.
    // For 10000000 bytes a full chunk adds about 0.0066, so the first stays silent and the second,
    // at 0.0131, is reported.
    float fraction = totalBytes > 0 ? static_cast<float>(static_cast<double>(doneBytes) / totalBytes) : 1.f;
    if (onProgress && (always || fraction - reported >= PROGRESS_STEP)) {
      reported = fraction;
      onProgress(fraction);
    }
  };

  ZipResult result;
  std::vector<fs::path> created;
  std::string problem;
  // A failure here ends the loop on its first pass, so it shares the cleanup below.
  if (!MakeFolders(folder, created, problem)) result = Failure(ZipError::Write, problem);
  for (const auto& entry : *entries) {
    if (!result.Ok()) break;
    if (cancel.IsCancelled()) {
      result = Failure(ZipError::Cancelled, "cancelled", entry.name);
      break;
    }
    if (ZipResult made = MakeEntryFolders(folder, entry, created); !made.Ok()) {
      result = made;
      break;
    }
    // MakeEntryFolders has already made it, and it counts as no file.
    if (entry.folder) continue;
    ZipResult written = WriteEntry(
        archive->get(), entry, entry.target, &cancel,
        [&](zip_uint64_t bytes) {
          doneBytes += bytes;
          report(false);
        },
        created);
    if (!written.Ok()) {
      result = written;
      break;
    }
    ++result.files;
    result.bytes += written.bytes;
    report(true);
  }
  if (!result.Ok()) {
    RemoveCreated(created);
    LogFailure(archivePath, result);
  }
  return result;
}

// Only builds the job; the work starts when the caller awaits it. The paths and the callback move
// into the job, so they need not outlive this call.
Workers::Job<ZipResult> Zip::Extract(fs::path archive, fs::path folder, Progress onProgress, CancelToken cancel) {
  std::function<ZipResult(const CancelToken&)> job = [archive = std::move(archive), folder = std::move(folder),
                                                      onProgress = std::move(onProgress)](const CancelToken& token) {
    // Left empty when there is no callback, so ExtractNow skips its reports and nothing is posted.
    Progress relay;
    if (onProgress) {
      // A Task stopped meanwhile cancels the token first, so no report reaches a caller that is gone.
      relay = [onProgress, token](float fraction) {
        // The token is tested on delivery, not here, because the Task may stop while the report is
        // still queued.
        Scheduler::Get().Post([onProgress, token, fraction] {
          if (!token.IsCancelled()) onProgress(fraction);
        });
      };
    }
    return Zip::ExtractNow(archive, folder, relay, token);
  };
  return Workers::Job<ZipResult>(std::move(job), std::move(cancel));
}

// Folder entries count too, so this can exceed the files an extraction reports. Entries are not
// checked, and a failed open gives nothing without a log line.
std::optional<int64_t> Zip::EntryCount(const fs::path& archivePath) {
  ZipResult failure;
  auto archive = Open(archivePath, failure);
  if (!archive) return std::nullopt;
  return zip_get_num_entries(archive->get(), 0);
}

// Writes to the caller's destination, so the entry's name has no say in the path. The folder
// around it must exist already, as none is made here.
ZipResult Zip::ExtractEntry(const fs::path& archivePath, std::string_view name, const fs::path& destination) {
  ZipResult failure;
  auto archive = Open(archivePath, failure);
  if (!archive) {
    LogFailure(archivePath, failure);
    return failure;
  }
  std::string entryName(name);
  zip_int64_t index = zip_name_locate(archive->get(), entryName.c_str(), 0);
  if (index < 0) return Failure(ZipError::MissingEntry, fmt::format("no entry \"{}\"", entryName), entryName);
  // An empty name already has a reason from Refuse, so name.back() is not reached for it.
  if (auto reason = Refuse(archive->get(), static_cast<zip_uint64_t>(index), entryName); reason || name.back() == '/') {
    ZipResult refused =
        Failure(ZipError::UnsafeEntry, fmt::format("refused entry \"{}\": {}", entryName, reason.value_or("a folder")),
                entryName);
    LogFailure(archivePath, refused);
    return refused;
  }
  zip_stat_t stat;
  // Clears the valid flags, so if the lookup fails the size below becomes 0.
  zip_stat_init(&stat);
  zip_stat_index(archive->get(), static_cast<zip_uint64_t>(index), 0, &stat);
  Entry entry{static_cast<zip_uint64_t>(index),
              entryName,
              destination.filename(),
              destination,
              false,
              (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0};
  std::vector<fs::path> created;
  ZipResult result = WriteEntry(archive->get(), entry, destination, nullptr, [](zip_uint64_t) {}, created);
  if (result.Ok()) {
    result.files = 1;
  } else {
    std::error_code ignored;
    fs::remove(destination, ignored);
    LogFailure(archivePath, result);
  }
  return result;
}

}  // namespace lorimend
