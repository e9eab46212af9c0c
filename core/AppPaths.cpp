/*
 * Works out where the program keeps its settings file and event log. A non-empty STRANDEX_HOME
 * wins. Otherwise the executable's own folder is used when it is writable and not an installed
 * "bin" folder. Failing that, an XDG folder with "/strandex" appended is used, and it is created
 * on demand. Also holds small path-string helpers and a process-wide application title.
 */
#include "AppPaths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// Function-local static; empty until SetApplicationTitle stores a name, and while empty the title
// is derived from the executable.
std::string& ApplicationTitle() {
  static std::string title;
  return title;
}

// An unset and an empty variable are treated alike.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

std::string HomeFolder() {
  return EnvOr("HOME", "/tmp");
}

// Creates the folder as a side effect; a failure to create it is not reported here.
std::optional<std::string> HomeVariable() {
  const char* home = std::getenv("STRANDEX_HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  MakeFolders(home);
  return std::string(home);
}

// With XDG_CONFIG_HOME unset and HOME=/home/u, this gives /home/u/.config/strandex.
std::string XdgFolder(const char* xdgVariable, const std::string& xdgDefault) {
  const std::string folder = EnvOr(xdgVariable, xdgDefault) + "/strandex";
  MakeFolders(folder);
  return folder;
}

bool Writable(const std::string& folder) {
  return !folder.empty() && access(folder.c_str(), W_OK) == 0;
}

// An installed program (in a "bin" folder beside "share/doc/strandex")
// keeps nothing in its own folder, even where it could write there (an
// installation of root's, or under ~/.local).
bool IsInstalledProgramFolder(const std::filesystem::path& folder) {
  // The error_code overload makes a filesystem error count as not installed instead of throwing.
  std::error_code ec;
  return folder.filename() == "bin" &&
         std::filesystem::is_directory(folder / ".." / "share" / "doc" / "strandex", ec);
}

bool KeepsOwnFiles(const std::filesystem::path& folder) {
  return Writable(folder.string()) && !IsInstalledProgramFolder(folder);
}

bool HoldsWindowProgram(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto program = folder / kWindowProgramName;
  return std::filesystem::is_regular_file(program, ec) && access(program.c_str(), X_OK) == 0;
}

}  // namespace

// Reads the Linux /proc link; on failure it returns empty, which the callers treat as having no
// folder of their own.
std::string ExecutablePath() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

// Tries the program's own folder, then a sibling "app" folder (for /x/bin/tool, /x/app). The first
// one that holds the window program decides the answer, even when the program's own folder could
// keep files.
std::string SettingsFolderFor(const std::string& executablePath) {
  const std::filesystem::path own = FolderOf(executablePath);
  for (const auto& folder : {own, (own / ".." / "app").lexically_normal()})
    if (!own.empty() && HoldsWindowProgram(folder)) {
      if (KeepsOwnFiles(folder)) return folder.string();
      return XdgFolder("XDG_CONFIG_HOME", HomeFolder() + "/.config");
    }
  // Reached only when neither folder holds the window program.
  if (!own.empty() && KeepsOwnFiles(own)) return own.string();
  return XdgFolder("XDG_CONFIG_HOME", HomeFolder() + "/.config");
}

std::string EventLogFolderFor(const std::string& executablePath) {
  const std::filesystem::path own = FolderOf(executablePath);
  if (!own.empty() && KeepsOwnFiles(own)) return own.string();
  return XdgFolder("XDG_STATE_HOME", HomeFolder() + "/.local/state");
}

// The name comes from kWindowProgramName whichever program is running, so every program shares one
// settings file.
std::string SettingsFilePath() {
  auto home = HomeVariable();
  const std::string folder = home ? *home : SettingsFolderFor(ExecutablePath());
  return folder + "/" + kWindowProgramName + ".ini";
}

std::string EventLogFilePath(const std::string& program) {
  const auto home = HomeVariable();
  return (home ? *home : EventLogFolderFor(ExecutablePath())) + "/" + program + ".log";
}

std::string GetApplicationTitle() {
  if (ApplicationTitle().empty()) return RemoveExtension(FileNameOf(ExecutablePath()));
  return ApplicationTitle();
}

void SetApplicationTitle(const std::string& title) {
  ApplicationTitle() = title;
}

std::string FileNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a/b/c" gives "a/b", "/x" gives "/", and "x" gives empty.
std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Only a dot after the last slash counts: "d.x/file" stays unchanged and "a.tar.gz" becomes
// "a.tar".
std::string RemoveExtension(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

bool MakeFolders(const std::string& folder) {
  std::error_code made, kind;
  std::filesystem::create_directories(folder, made);
  if (std::filesystem::is_directory(folder, kind)) return true;
  // A creation error is ignored when the folder exists anyway. Otherwise errno takes the creation
  // error, then the check's error, and ENOTDIR when the path exists but is not a folder.
  errno = made ? made.value() : (kind ? kind.value() : ENOTDIR);
  return false;
}
