/*
 * Moves a file or folder into the user's trash folder, which holds the items under "files" and a
 * ".trashinfo" record for each under "info". MoveToTrash makes the path absolute and normal, then
 * refuses the root and any item that contains the trash itself. It makes sure both trash folders
 * exist and can be written (ReachTrash), then reserves a free name by exclusively creating the
 * record first (ReserveTrashName). Only after that does it rename the item into "files", or copy
 * it and then remove the original when the rename crosses file systems (CopyThenRemove). If the
 * item never arrives, the record is dropped again. Failures come back as the numeric codes below,
 * with the system's errno beside them; RecycleErrorMessage turns a code into text, and
 * AnsiString_RecycleFile logs both.
 */
#include "RecycleBin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "AppPaths.h"
#include "Clock.h"
#include "EventLog.h"
#include "UniqueFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRootFolder = 116;
constexpr int kDestinationInsideSource = 118;
constexpr int kAccessDenied = 120;
constexpr int kPathTooLong = 121;
constexpr int kTooLargeForDestination = 133;
constexpr int kInvalidPath = 1026;
constexpr int kDestinationError = 65536;

// Maps an errno from lstat, rename or a copy onto this module's failure codes; for example ENOSPC
// gives kTooLargeForDestination, and any number not listed gives kInvalidPath.
int CodeForErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return kAccessDenied;
    case ENAMETOOLONG:
      return kPathTooLong;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kTooLargeForDestination;
    case EINVAL:
      return kDestinationInsideSource;
    default:
      return kInvalidPath;
  }
}

// A trash path is URL-escaped with '/' kept.
std::string EscapePath(const std::string& path) {
  // Each byte outside the kept set becomes '%' and two upper-case hex digits: a space (32) gives
  // 32 >> 4 = 2 and 32 & 15 = 0, so "%20". Bytes of a UTF-8 character are escaped one by one.
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string TrashInfoText(const std::string& originalPath) {
  // The deletion date is the local time with no zone, in the form YYYY-MM-DDThh:mm:ss.
  LocalTime t = LocalTimeNow();
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return "[Trash Info]\nPath=" + EscapePath(originalPath) + "\nDeletionDate=" + date + "\n";
}

// Retries a write interrupted by a signal, and treats a write of zero bytes as a failure so the
// loop cannot spin forever.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reserves a free name in the trash by creating its ".trashinfo" record
// exclusively; returns the name, or an empty text with *code set.
std::string ReserveTrashName(const std::string& trash, const std::string& name,
                             const std::string& originalPath, int* code, int* error) {
  // Its record's name, the name and ".trashinfo", must fit in 255 bytes
  // with a number added: a long name lies in the trash cut short (its
  // record keeps the whole path).
  const std::string info = ".trashinfo";
  // The stem is the name without its extension, or the whole name when removing the extension
  // leaves nothing; the extension is whatever follows the stem, including its dot.
  std::string stem = RemoveExtension(name).empty() ? name : RemoveExtension(name);
  std::string extension = name.substr(stem.size());
  // With NAME_MAX at 255 this leaves 255 - 10 - 6 = 239 bytes for the stem, the extension and a
  // ".N" counter.
  const std::size_t room = NAME_MAX - info.size() - 6;  // "." and a number of five digits
  // An extension longer than half the room (over 119 bytes) is not kept apart, so the number goes
  // after the whole name and only the name gets shortened.
  if (extension.size() > room / 2) {
    stem = name;
    extension.clear();
  }
  stem = ShortenedName(stem, room - extension.size());
  for (int n = 1; n < 100000; ++n) {
    // The first try uses the bare name, and later ones insert ".2", ".3", ... before the
    // extension, so "a.txt" becomes "a.2.txt".
    std::string candidate = stem + (n == 1 ? "" : "." + std::to_string(n)) + extension;
    std::string record = trash + "/info/" + candidate + info;
    // O_EXCL makes creating the record the reservation itself: two movers can never get the same
    // name, and an existing record (EEXIST) just moves on to the next number.
    int fd = open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *error = errno;
      *code = errno == ENAMETOOLONG ? kPathTooLong : kDestinationError;
      return {};
    }
    struct stat st {};
    // The name also has to be free under "files", because an item can lie there without a record;
    // a taken name gives up its fresh record and tries the next number.
    const bool taken = lstat((trash + "/files/" + candidate).c_str(), &st) == 0;
    const bool written = !taken && WriteAll(fd, TrashInfoText(originalPath));
    // errno is saved here, before close() can overwrite the reason the write failed.
    const int writeError = errno;
    close(fd);
    if (taken) {
      unlink(record.c_str());
      continue;
    }
    if (!written) {
      unlink(record.c_str());
      *error = writeError;
      *code = kTooLargeForDestination;
      return {};
    }
    return candidate;
  }
  *code = kDestinationError;
  return {};
}

// Copies the item into the trash and removes the original once the copy is
// whole; a failed copy is taken back out of the trash.
int CopyThenRemove(const std::string& source, const std::string& target, int* error) {
  std::error_code ec;
  // Symlinks are copied as links, not followed, so the trash receives the same tree that a rename
  // would have moved.
  fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    std::error_code ignored;
    // A partial copy is removed so that no half item stays in the trash; the original is
    // untouched.
    fs::remove_all(target, ignored);
    *error = ec.value();
    return CodeForErrno(ec.value());
  }
  // The original is removed only after the whole copy succeeded. If removing it fails, the
  // complete copy stays in the trash and kAccessDenied is returned.
  fs::remove_all(source, ec);
  *error = ec.value();
  return ec ? kAccessDenied : 0;
}

// True when every component of `outer` starts `inner`: outer "/home/u" with inner
// "/home/u/.local/share/Trash" gives true, while "/home/us" does not match "/home/u".
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

std::string TrashFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME counts only when it is an absolute path; a relative or empty value falls back to
  // HOME.
  if (data != nullptr && *data == '/') return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  // Without HOME the result is "/.local/share/Trash" under the root.
  return std::string(home != nullptr ? home : "") + "/.local/share/Trash";
}

namespace {

// Whether the trash can take items; `error` receives why not.
bool ReachTrash(int* error) {
  const std::string trash = TrashFolder();
  // Each part is created when missing, then checked for write and search access; the first failure
  // stops the check with its errno.
  for (const char* part : {"/files", "/info"}) {
    if (!MakeFolders(trash + part)) {
      *error = errno;
      return false;
    }
    if (access((trash + part).c_str(), W_OK | X_OK) != 0) {
      *error = errno;
      return false;
    }
  }
  return true;
}

}  // namespace

bool TrashIsReachable() {
  int error = 0;
  // The reason for a failure is dropped; only whether the trash can take items is returned.
  return ReachTrash(&error);
}

namespace {

// A path made absolute and normal; "folder/" names the folder.
fs::path AbsoluteItem(const std::string& path, std::error_code& ec) {
  // For "dir/", lexically_normal keeps an empty filename, so the parent path "…/dir" is used and
  // the folder itself gets trashed and named.
  fs::path absolute = fs::absolute(path, ec).lexically_normal();
  if (!absolute.has_filename() && absolute.has_parent_path()) absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

int MoveToTrash(const std::string& path, const std::string& restorePath, std::string* trashed,
                int* systemError) {
  int ignored = 0;
  // Without a caller's systemError the errno goes to a local, so the code below can always write
  // to `error`.
  int& error = systemError != nullptr ? *systemError : ignored;
  error = 0;
  if (path.empty()) return kInvalidPath;
  std::error_code ec;
  const fs::path absolute = AbsoluteItem(path, ec);
  if (ec) return kInvalidPath;
  const fs::path recorded = restorePath.empty() ? absolute : AbsoluteItem(restorePath, ec);
  if (ec) return kInvalidPath;
  // Here `absolute` is already normal, so "/" and "/x/.." both reach this root check.
  if (absolute == absolute.root_path()) return kRootFolder;

  struct stat st {};
  // lstat checks the item itself, so a symlink is trashed as a link and a dangling link still
  // counts as present.
  if (lstat(absolute.c_str(), &st) != 0) {
    error = errno;
    return CodeForErrno(error);
  }

  const std::string trash = TrashFolder();
  // Moving a folder that contains the trash into that trash would move the trash into itself.
  if (IsWithin(fs::path(trash).lexically_normal(), absolute)) return kDestinationInsideSource;
  if (!ReachTrash(&error)) return kDestinationError;
  // The trash is restricted to its owner; a failure of chmod is ignored.
  chmod(trash.c_str(), 0700);

  int code = 0;
  const std::string name =
      ReserveTrashName(trash, recorded.filename().string(), recorded, &code, &error);
  if (name.empty()) return code;
  const std::string target = trash + "/files/" + name;
  const std::string info = trash + "/info/" + name + ".trashinfo";

  // `trashed` is set before the move, so it names the reserved place even when the move then
  // fails.
  if (trashed != nullptr) *trashed = target;
  if (std::rename(absolute.c_str(), target.c_str()) == 0) return 0;
  error = errno;
  code = error == EXDEV ? CopyThenRemove(absolute, target, &error) : CodeForErrno(error);
  // After a failed move the record is kept only when something lies at the target, as with a full
  // copy whose original could not be removed, so that copy can still be restored.
  const bool inTrash = lstat(target.c_str(), &st) == 0;
  if (!inTrash) unlink(info.c_str());  // nothing of it reached the trash
  return code;
}

// Gives text for numeric failure codes; MoveToTrash produces only some of them, and any code not
// listed is shown with its number.
std::string RecycleErrorMessage(int code) {
  switch (code) {
    case 113:
      return "The source and destination files are the same file.";
    case 114:
      return "Multiple file paths were specified in the source buffer, but only one destination "
             "file path.";
    case 115:
      return "Rename operation was specified but the destination path is a different directory. "
             "Use the move operation instead.";
    case 116:
      return "The source is a root directory, which cannot be moved or renamed.";
    case 117:
      return "The operation was canceled by the user, or silently canceled if the appropriate "
             "flags were supplied to SHFileOperation.";
    case 118:
      return "The destination is a subtree of the source.";
    case 120:
      return "Security settings denied access to the source.";
    case 121:
      return "The source or destination path exceeded or would exceed MAX_PATH.";
    case 122:
      return "The operation involved multiple destination paths, which can fail in the case of a "
             "move operation.";
    case 124:
      return "The path in the source or destination or both was invalid.";
    case 125:
      return "The source and destination have the same parent folder.";
    case 126:
      return "The destination path is an existing file.";
    case 128:
      return "The destination path is an existing folder.";
    case 129:
      return "The name of the file exceeds MAX_PATH.";
    case 130:
      return "The destination is a read-only CD-ROM, possibly unformatted.";
    case 131:
      return "The destination is a read-only DVD, possibly unformatted.";
    case 132:
      return "The destination is a writable CD-ROM, possibly unformatted.";
    case 133:
      return "The file involved in the operation is too large for the destination media or file "
             "system.";
    case 134:
      return "The source is a read-only CD-ROM, possibly unformatted.";
    case 135:
      return "The source is a read-only DVD, possibly unformatted.";
    case 136:
      return "The source is a writable CD-ROM, possibly unformatted.";
    case 183:
      return "MAX_PATH was exceeded during the operation.";
    case 1026:
      return "An unknown error occurred. This is typically due to an invalid path in the source "
             "or destination. This error does not occur on Windows Vista and later.";
    case 65536:
      return "An unspecified error occurred on the destination.";
    case 65652:
      return "Destination is a root directory and cannot be renamed.";
    default:
      return "UNKNOWN ERROR (" + std::to_string(code) + ")!!!";
  }
}

bool AnsiString_RecycleFile(const std::string& path, bool silent) {
  (void)silent;
  LogMessage("entering AnsiString_RecycleFile(" + path + ")...");
  // Uses the item's own path as its restore path and ignores both the trash location and the
  // system error.
  const int code = MoveToTrash(path);
  if (code != 0) LogMessage("ERROR: " + RecycleErrorMessage(code));
  LogMessage(std::string("exiting  AnsiString_RecycleFile(") + (code == 0 ? "SUCCESS" : "FAILURE") +
             ")...");
  return code == 0;
}
