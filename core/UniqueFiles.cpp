/*
 * Creates files and folders under a fresh name: a stem plus six random letters or digits. Each try
 * creates exclusively (O_EXCL or mkdir), so a name that is taken just triggers another random try,
 * up to kAttempts. FittingStem first shortens the last path component so that the name fits within
 * NAME_MAX, and ShortenedName cuts only at a UTF-8 character boundary.
 */
#include "UniqueFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

namespace {

constexpr int kAttempts = 100;
constexpr std::size_t kSuffixLength = 6;

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The engine is per thread, so concurrent callers never share its state; each thread seeds it
  // once from random_device.
  thread_local std::mt19937 engine{std::random_device{}()};
  // sizeof counts the terminating NUL, so the top index is 62 - 1 = 61, the last of the 62
  // characters.
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string suffix(kSuffixLength, ' ');
  for (char& c : suffix) c = kLetters[pick(engine)];
  return suffix;
}

}  // namespace

std::string ShortenedName(const std::string& name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  // Never in the middle of a character: UTF-8 continuation bytes are 10xxxxxx.
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

std::string FittingStem(const std::string& stem) {
  const auto slash = stem.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  // Only the part after the last '/' is shortened, to 255 - 6 = 249 bytes, so the six-character
  // suffix always fits; the folders in front stay as they are.
  return stem.substr(0, start) + ShortenedName(stem.substr(start), NAME_MAX - kSuffixLength);
}

int CreateUniqueFile(const std::string& stem, std::string& path) {
  const std::string fitting = FittingStem(stem);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = fitting + RandomSuffix();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only EEXIST leads to another try; any other error returns -1 at once with its errno. After
    // 100 collisions errno still holds EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool CreateUniqueFolder(const std::string& stem, std::string& path) {
  const std::string fitting = FittingStem(stem);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    path = fitting + RandomSuffix();
    if (mkdir(path.c_str(), 0777) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}
