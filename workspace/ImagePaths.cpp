/*
 * Maps image paths to their result folder and ".cdb" and lists a folder's images in a fixed order.
 * It also reports entries named like images that are not image files. It finds images whose result
 * folders would coincide and decides whether a stored data set belongs to an image. Paths are
 * compared after lexical normalisation, and names are matched ignoring letter case.
 */
#include "ImagePaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <unordered_map>

#include "AppPaths.h"
#include "CometRecords.h"
#include "SystemInfo.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string ResultFolderOf(const std::string& imagePath) {
  // For example, "F/B.png" gives "F/B/".
  return RemoveExtension(imagePath) + "/";
}

std::string DataSetPathOf(const std::string& imagePath) {
  // For example, "F/B.png" gives "F/B/B.cdb".
  return ResultFolderOf(imagePath) + RemoveExtension(FileNameOf(imagePath)) + ".cdb";
}

std::string AsFolder(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f == "/" ? f : f + "/";
}

namespace {

// The listing group of an image file name: 0 BMP, 1 PNG, 2 JPEG, 3 TIFF;
// -1 for other files.
int ImageGroup(const std::string& name) {
  const std::string lower = Lower(name);
  if (EndsWith(lower, ".bmp")) return 0;
  if (EndsWith(lower, ".png")) return 1;
  // Both ".jpg" and ".jpeg" count as JPEG, and the check is made on the lowered name.
  if (EndsWith(lower, ".jpg") || EndsWith(lower, ".jpeg")) return 2;
  if (EndsWith(lower, ".tif") || EndsWith(lower, ".tiff")) return 3;
  return -1;
}

}  // namespace

std::vector<std::string> ListFolderImages(const std::string& folder) {
  const std::string root = AsFolder(folder);
  std::vector<std::string> groups[4];
  // The error_code form leaves an unreadable or missing folder as an empty loop instead of
  // throwing.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    std::error_code kind;
    // is_regular_file follows symbolic links, so a link to a file is listed.
    if (!entry.is_regular_file(kind)) continue;  // folders named like images are not images
    const std::string name = entry.path().filename().string();
    const int group = ImageGroup(name);
    if (group >= 0) groups[group].push_back(name);
  }
  std::vector<std::string> images;
  // Groups are emitted in BMP, PNG, JPEG, TIFF order. Within a group, names sort byte-wise, so
  // "B.png" comes before "a.png".
  for (auto& group : groups) {
    std::sort(group.begin(), group.end());
    for (const auto& name : group) images.push_back(root + name);
  }
  return images;
}

namespace {

// Why an entry named like an image is no image file, or nothing when it is
// one (a regular file, or a link to one).
std::optional<std::string> NotAnImageFile(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a regular file is accepted here.
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return "a folder, not an image file";
    return "not a regular file";
  }
  // errno is saved because the lstat call below may overwrite it.
  const int error = errno;
  struct stat link {};
  const bool isLink = lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
  // lstat looks at the entry itself, which tells a dangling or looping link apart from other stat
  // failures.
  if (isLink && error == ENOENT) return "a symbolic link to a file that does not exist";
  if (isLink && error == ELOOP) return "a symbolic link that leads round in a loop";
  return ErrnoText(error);
}

}  // namespace

std::vector<SkippedEntry> SkippedFolderEntries(const std::string& folder) {
  const std::string root = AsFolder(folder);
  std::vector<SkippedEntry> skipped;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    const std::string name = entry.path().filename().string();
    // Only entries whose names carry an image extension are checked.
    if (ImageGroup(name) < 0) continue;
    if (auto reason = NotAnImageFile(root + name)) skipped.push_back({name, *reason});
  }
  std::sort(skipped.begin(), skipped.end(),
            [](const SkippedEntry& a, const SkippedEntry& b) { return a.name < b.name; });
  return skipped;
}

std::string SkippedEntryText(const SkippedEntry& entry) {
  return entry.name + " is skipped: " + entry.reason;
}

std::vector<std::string> ImagesSharingResultsWith(const std::string& imagePath,
                                                  const std::vector<std::string>& images) {
  // "slide.png", "./slide.png" and "p//slide.png" name one file each way.
  auto normal = [](const std::string& path) { return fs::path(path).lexically_normal(); };
  const fs::path self = normal(imagePath), folder = normal(ResultFolderOf(imagePath));
  std::vector<std::string> others;
  for (const auto& image : images)
    if (normal(image) != self && normal(ResultFolderOf(image)) == folder) others.push_back(image);
  return others;
}

std::vector<std::vector<std::string>> ResultFolderSharing(const std::vector<std::string>& images) {
  auto normal = [](const std::string& path) { return fs::path(path).lexically_normal().string(); };
  std::vector<std::string> selves(images.size());
  std::unordered_map<std::string, std::vector<std::size_t>> byFolder;
  for (std::size_t i = 0; i < images.size(); ++i) {
    selves[i] = normal(images[i]);
    byFolder[normal(ResultFolderOf(images[i]))].push_back(i);
  }
  std::vector<std::vector<std::string>> sharing(images.size());
  for (const auto& [folder, group] : byFolder) {
    // A folder used by only one image needs no entry. Within a group, each image gets every other
    // member in input order, and repeated spellings of itself are skipped.
    if (group.size() < 2) continue;
    for (std::size_t i : group)
      for (std::size_t j : group)
        if (selves[j] != selves[i]) sharing[i].push_back(images[j]);
  }
  return sharing;
}

std::vector<std::string> ImagesSharingResultsWith(const std::string& imagePath) {
  const std::string folder = FolderOf(imagePath);
  // An image path without a folder is looked up in the current folder.
  return ImagesSharingResultsWith(imagePath, ListFolderImages(folder.empty() ? "." : folder));
}

std::string SharedResultsText(const std::string& imagePath,
                              const std::vector<std::string>& others) {
  std::string names = FileNameOf(imagePath);
  for (std::size_t i = 0; i < others.size(); ++i)
    names += (i + 1 == others.size() ? " and " : ", ") + FileNameOf(others[i]);
  std::string folder = ResultFolderOf(imagePath);
  // The result folder's trailing '/' is dropped for display.
  folder.pop_back();
  return names + " would share the result folder " + folder +
         "; rename all but one of them so each has a name of its own";
}

bool DataSetBelongsTo(const std::string& wellName, const std::string& imagePath) {
  const std::string image = Lower(FileNameOf(imagePath));
  const std::string stored = Lower(wellName);
  // A data set with no stored name is accepted for any image.
  if (stored.empty() || stored == image) return true;
  // Names longer than the field are stored cut short.
  if (stored.size() + 1 >= sizeof(WellHeader::WellName) && image.rfind(stored, 0) == 0) return true;
  // A data set of an image with the same name but another extension (the
  // pair would share the result folder) is that image's, not this one's.
  return RemoveExtension(stored) != RemoveExtension(image);
}

bool IsPlainFileName(const std::string& name) {
  // Both '/' and '\\' count as separators.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}
