#include "StagingFolders.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "AppPaths.h"
#include "CometDatabase.h"
#include "EventLog.h"
#include "ImagePaths.h"
#include "RecordCodec.h"
#include "RecycleBin.h"
#include "SystemInfo.h"
#include "TextFile.h"
#include "UniqueFiles.h"

namespace fs = std::filesystem;

namespace {

const std::string kInfix = ".scoring-";
constexpr std::size_t kSuffixLength = 6;
const std::string kMarker = ".strandex-staging";
constexpr std::time_t kStaleAfterSeconds = 24 * 60 * 60;
constexpr std::size_t kTagLength = 9;  // '~' and eight hexadecimal digits

bool IsAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What a marker says of the run that wrote it.
enum class MarkerRun {
  kGone,   // its process is gone from this computer, or the marker is too old
  kAlive,  // another process, here or on another computer
  kThis,   // this process
};

// A marker names the process ("pid host"); its run is gone when that
// process is gone from this computer, or when the marker is too old to
// belong to a live run.
MarkerRun RunOfMarker(const std::string& marker) {
  const auto modified = GetFileModificationTime(marker);
  if (modified && std::time(nullptr) - *modified > kStaleAfterSeconds) return MarkerRun::kGone;
  std::ifstream in(marker);
  long pid = 0;
  std::string host;
  if (!(in >> pid >> host) || pid <= 0) return MarkerRun::kAlive;
  if (host != GetComputerNameString()) return MarkerRun::kAlive;
  if (pid == static_cast<long>(getpid())) return MarkerRun::kThis;
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH ? MarkerRun::kGone
                                                                 : MarkerRun::kAlive;
}

bool MarkerIsStale(const std::string& marker) {
  return RunOfMarker(marker) == MarkerRun::kGone;
}

// Writes the marker naming this process and computer into a folder.
bool WriteMarker(const std::string& folder) {
  TextFile marker = OpenTextFile(folder + "/" + kMarker, "wb");
  return marker && marker.Write(std::to_string(getpid()) + " " + GetComputerNameString() + "\n") &&
         marker.Close();
}

// Whether anything, even a dangling link, has this path.
bool PathTaken(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The staging folders of a result folder (without its trailing '/') that
// carry our marker.
std::vector<std::string> MarkedStagingFolders(const std::string& resultFolder) {
  const std::string parent = FolderOf(resultFolder);
  const std::string prefix = StagingPrefixOf(FileNameOf(resultFolder));
  std::vector<std::string> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent.empty() ? "." : parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + kSuffixLength ||
        name.compare(0, prefix.size(), prefix) != 0 || !IsStagingFolderName(name))
      continue;
    std::error_code kind;
    if (!entry.is_directory(kind) || entry.is_symlink(kind)) continue;
    const std::string folder = entry.path().string();
    if (FileExists(folder + "/" + kMarker)) folders.push_back(folder);
  }
  return folders;
}

// When the data set of a complete set of results was written (its
// modification time), or nothing when the set is not complete: its ".cdb"
// reads whole, names the image, and every thumbnail it lists is there.
std::optional<fs::file_time_type> CompleteResultsWritten(const std::string& folder,
                                                         const std::string& imagePath) {
  const std::string cdb = folder + "/" + FileNameOf(DataSetPathOf(imagePath));
  std::error_code ec;
  const auto written = fs::last_write_time(cdb, ec);
  const auto size = fs::file_size(cdb, ec);
  if (ec) return std::nullopt;
  WellRecord well;
  if (!Zelcor_ReadFromDB(cdb, well) || well.Comets == nullptr ||
      !DataSetBelongsTo(WellNameOf(well), imagePath) ||
      size != kWellHeaderBytes + kCometRecordBytes * well.CometCount)
    return std::nullopt;
  for (std::uint32_t i = 0; i < well.CometCount; ++i) {
    const std::string name = ImageNameOf(well.Comets[i]);
    if (!IsPlainFileName(name)) return std::nullopt;
    for (const char* extension : {".bmp", ".jpg"})
      if (!fs::is_regular_file(folder + "/" + name + extension, ec)) return std::nullopt;
  }
  return written;
}

// Eight hexadecimal digits made from a name (FNV-1a), the same in every run.
std::string NameTag(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char tag[kTagLength + 1];
  std::snprintf(tag, sizeof tag, "~%08x", static_cast<unsigned>(hash));
  return tag;
}

// Where the staging folders of a result folder (without its trailing '/')
// are made: beside it, named after it, a random suffix still to come.
std::string StagingStemOf(const std::string& resultFolder) {
  const std::string parent = FolderOf(resultFolder);
  return (parent.empty() ? "" : parent + "/") + StagingPrefixOf(FileNameOf(resultFolder));
}

}  // namespace

std::string StagingPrefixOf(const std::string& resultName) {
  if (resultName.size() + kInfix.size() + kSuffixLength <= NAME_MAX) return resultName + kInfix;
  const std::size_t room = NAME_MAX - kInfix.size() - kSuffixLength - kTagLength;
  return ShortenedName(resultName, room) + NameTag(resultName) + kInfix;
}

bool IsStagingFolderName(const std::string& name) {
  const auto at = name.rfind(kInfix);
  if (at == std::string::npos || at == 0 || name.size() != at + kInfix.size() + kSuffixLength)
    return false;
  for (std::size_t i = at + kInfix.size(); i < name.size(); ++i)
    if (!IsAlphanumeric(name[i])) return false;
  return true;
}

bool MakeStagingFolder(const std::string& resultFolder, std::string& staging, std::string& error) {
  std::string folder;
  if (!CreateUniqueFolder(StagingStemOf(resultFolder), folder)) {
    error = "cannot create a folder beside " + resultFolder + ": " + ErrnoText(errno);
    return false;
  }
  staging = folder + "/";
  if (!WriteMarker(folder)) {
    error = "cannot write in " + folder + ": " + ErrnoText(errno);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return false;
  }
  return true;
}

void ForgetStagingMarker(const std::string& resultFolder) {
  std::error_code ec;
  fs::remove(resultFolder + "/" + kMarker, ec);
}

bool SetResultsAside(const std::string& resultFolder, std::string& aside, std::string& error) {
  const std::string marker = resultFolder + "/" + kMarker;
  if (!WriteMarker(resultFolder)) {
    error = "cannot write in " + resultFolder + ": " + ErrnoText(errno);
    std::error_code ec;
    fs::remove(marker, ec);
    return false;
  }
  // An empty folder of a free name, which the rename then replaces.
  if (!CreateUniqueFolder(StagingStemOf(resultFolder), aside) ||
      std::rename(resultFolder.c_str(), aside.c_str()) != 0) {
    const int failure = errno;
    error = "cannot move " + resultFolder + " aside: " + ErrnoText(failure);
    std::error_code ec;
    if (!aside.empty()) fs::remove(aside, ec);
    fs::remove(marker, ec);
    aside.clear();
    errno = failure;
    return false;
  }
  return true;
}

bool PutResultsBack(const std::string& aside, const std::string& resultFolder) {
  if (std::rename(aside.c_str(), resultFolder.c_str()) != 0) return false;
  ForgetStagingMarker(resultFolder);
  return true;
}

bool DisposeOfResultsSetAside(const std::string& aside, const std::string& resultFolder,
                              std::string& note) {
  // The marker stays with them until they are in the trash: a run killed
  // on the way leaves them to the next one.
  LogMessage("entering AnsiString_RecycleFile(" + resultFolder + ")...");
  std::string trashed;
  int error = 0;
  const int code = MoveToTrash(aside, resultFolder, &trashed, &error);
  if (code != 0)
    LogMessage("ERROR: " + RecycleErrorMessage(code));
  else
    ForgetStagingMarker(trashed);
  LogMessage(std::string("exiting  AnsiString_RecycleFile(") + (code == 0 ? "SUCCESS" : "FAILURE") +
             ")...");
  if (code == 0) return true;
  const std::string why = error != 0 ? ErrnoText(error) : RecycleErrorMessage(code);
  std::string name = resultFolder;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  note =
      "the old results of " + FileNameOf(name) + " could not be moved to the trash (" + why + ")";
  std::error_code ec;
  fs::remove_all(aside, ec);
  if (ec) {
    note += " nor deleted (" + ErrnoText(ec.value()) + "); they stay in " + aside;
    LogMessage("ERROR: " + note + "!!!");
    return false;
  }
  note += "; they were deleted";
  LogMessage("ERROR: " + note + "!!!");
  return true;
}

void RemoveStaleStagingFolders(const std::string& resultFolder) {
  for (const std::string& folder : MarkedStagingFolders(resultFolder)) {
    if (!MarkerIsStale(folder + "/" + kMarker)) continue;
    LogMessage("removing the staging folder " + folder + " of an interrupted run...");
    if (AnsiString_RecycleFile(folder, true)) continue;
    // Left where it is, it would be tried again, and fail again, by every run.
    std::error_code ec;
    fs::remove_all(folder, ec);
    LogMessage("ERROR: the staging folder " + folder + " could not be moved to the trash; " +
               (ec ? "nor deleted: " + ErrnoText(ec.value()) : std::string("it was deleted")) +
               "!!!");
  }
}

std::string RestoredResultsText(const std::string& imagePath) {
  return "the results of " + FileNameOf(imagePath) + " were restored from an interrupted run";
}

bool RestoreInterruptedResults(const std::string& imagePath, std::string& note) {
  const std::string result = ResultFolderOf(imagePath);
  const std::string resultFolder = result.substr(0, result.size() - 1);
  if (PathTaken(resultFolder)) {
    // A run killed just before or after its renames left its marker in them.
    if (FileExists(resultFolder + "/" + kMarker) && MarkerIsStale(resultFolder + "/" + kMarker))
      ForgetStagingMarker(resultFolder);
    return false;
  }
  std::string newest;
  fs::file_time_type newestWritten{};
  std::vector<std::pair<std::string, fs::file_time_type>> complete;
  for (const std::string& folder : MarkedStagingFolders(resultFolder)) {
    if (!MarkerIsStale(folder + "/" + kMarker)) continue;
    if (auto written = CompleteResultsWritten(folder, imagePath)) {
      complete.emplace_back(folder, *written);
      if (newest.empty() || *written > newestWritten) {
        newest = folder;
        newestWritten = *written;
      }
    }
  }
  if (newest.empty()) return false;
  if (std::rename(newest.c_str(), resultFolder.c_str()) != 0) {
    // Another program put them back first, or the folder cannot be changed.
    LogMessage("ERROR: cannot put the results in " + newest + " back in place at " + resultFolder +
               ": " + ErrnoText(errno) + "!!!");
    return false;
  }
  ForgetStagingMarker(resultFolder);
  note = RestoredResultsText(imagePath);
  LogNote(note + " (from " + FileNameOf(newest) + ")");
  // The older sets are what the interrupted run would have replaced.
  for (const auto& [folder, written] : complete) {
    if (folder == newest) continue;
    std::string why;
    DisposeOfResultsSetAside(folder, resultFolder, why);
    if (!why.empty()) note += "; " + why;
  }
  return true;
}

std::vector<bool> ImagesWithResultsAside(const std::vector<std::string>& images) {
  // The staging-named entries of each folder, listed once.
  std::unordered_map<std::string, std::vector<std::string>> staged;
  std::vector<bool> aside(images.size(), false);
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string result = ResultFolderOf(images[i]);
    const std::string resultFolder = result.substr(0, result.size() - 1);
    const std::string parent = FolderOf(resultFolder);
    auto listed = staged.find(parent);
    if (listed == staged.end()) {
      listed = staged.emplace(parent, std::vector<std::string>()).first;
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(parent.empty() ? "." : parent, ec))
        if (std::string name = entry.path().filename().string(); IsStagingFolderName(name))
          listed->second.push_back(std::move(name));
    }
    if (listed->second.empty() || PathTaken(resultFolder)) continue;
    const std::string prefix = StagingPrefixOf(FileNameOf(resultFolder));
    for (const std::string& name : listed->second)
      aside[i] = aside[i] || name.compare(0, prefix.size(), prefix) == 0;
  }
  return aside;
}

bool AnotherRunIsScoring(const std::string& resultFolder) {
  if (FileExists(resultFolder + "/" + kMarker) &&
      RunOfMarker(resultFolder + "/" + kMarker) == MarkerRun::kAlive)
    return true;
  for (const std::string& folder : MarkedStagingFolders(resultFolder))
    if (RunOfMarker(folder + "/" + kMarker) == MarkerRun::kAlive) return true;
  return false;
}

std::string AnotherRunText(const std::string& imagePath) {
  return "another run is scoring " + FileNameOf(imagePath) + "; its results were left to that run";
}
