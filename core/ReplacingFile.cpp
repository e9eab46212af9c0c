/*
 * Writes a file under a unique temporary name beside its target ("path." plus six random
 * characters) and renames it over the target in Commit. Fail records only the first failure; the
 * destructor removes the temporary file unless Commit succeeded.
 */
#include "ReplacingFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "UniqueFiles.h"

ReplacingFile::ReplacingFile(std::string path, bool textMode) : path_(std::move(path)) {
  const int fd = CreateUniqueFile(path_ + ".", temp_);
  if (fd < 0) {
    Fail(false);
    // Clearing temp_ keeps the destructor from unlinking a file that was never created.
    temp_.clear();
    return;
  }
  std::FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    Fail(false);
    close(fd);
    unlink(temp_.c_str());
    temp_.clear();
    return;
  }
  file_ = TextFile(stream, textMode);
}

ReplacingFile::~ReplacingFile() {
  file_.Close();
  if (!committed_ && !temp_.empty()) unlink(temp_.c_str());
}

void ReplacingFile::Fail(bool writing) {
  if (!reason_.empty()) return;
  writeFailed_ = writing;
  // An errno of 0 is stored as EIO, so every failure has a nonzero Error() and a Reason().
  error_ = errno != 0 ? errno : EIO;
  reason_ = std::strerror(error_);
}

bool ReplacingFile::Write(std::string_view text) {
  // errno is cleared first so that Fail reports this write's error and not an older one.
  errno = 0;
  if (!file_.Write(text)) {
    Fail(true);
    return false;
  }
  return true;
}

bool ReplacingFile::Commit() {
  if (!file_) return false;
  errno = 0;
  // A close failure counts as a write failure, since buffered data is flushed then; the target
  // stays untouched.
  if (!file_.Close()) Fail(true);
  if (!reason_.empty()) return false;
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    Fail(false);
    return false;
  }
  committed_ = true;
  return true;
}
