/*
 * Finds the thumbnail file of a comet, either beside a single-image data set or in the result
 * folder of one of a list of images. FindFolderThumbnail searches the images one by one, while
 * FolderThumbnailIndex lists each result folder once and maps file names to the image holding
 * them, checking the disk before trusting an entry. A comet tagged with its source image goes only
 * to that image's folder on both paths. An image whose result folder is shared with others is
 * never taken for an untagged comet.
 */
#include "ThumbnailFiles.h"

#include <filesystem>

#include "AppPaths.h"
#include "DataSetPlace.h"
#include "ImagePaths.h"

const char* ThumbnailExtension(bool profiled) {
  return profiled ? ".jpg" : ".bmp";
}

std::string SingleImageThumbnail(const std::string& dataSetPath, const CometRecord& comet,
                                 const char* extension) {
  const std::string name = ImageNameOf(comet);
  // A name that is not a plain file name gives an empty path. With no folder in dataSetPath, the
  // bare file name is returned.
  if (!IsPlainFileName(name)) return {};
  const std::string folder = FolderOf(dataSetPath);
  return (folder.empty() ? std::string() : AsFolder(folder)) + name + extension;
}

std::optional<FolderThumbnail> FindFolderThumbnail(const std::vector<std::string>& images,
                                                   const CometRecord& comet,
                                                   const char* extension) {
  const std::string name = ImageNameOf(comet);
  if (!IsPlainFileName(name)) return std::nullopt;
  if (const std::optional<std::size_t> tagged = SourceImageOf(comet)) {
    // The comet's own image, never another that holds a file of its name.
    if (*tagged >= images.size()) return std::nullopt;
    std::string path = ResultFolderOf(images[*tagged]) + name + extension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return FolderThumbnail{*tagged, std::move(path)};
  }
  // Untagged comets take the first image in list order whose unshared result folder holds the
  // file.
  for (std::size_t i = 0; i < images.size(); ++i) {
    std::string candidate = ResultFolderOf(images[i]) + name + extension;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) &&
        ImagesSharingResultsWith(images[i], images).empty())
      return FolderThumbnail{i, candidate};
  }
  return std::nullopt;
}

FolderThumbnailIndex::FolderThumbnailIndex(std::vector<std::string> images)
    : images_(std::move(images)) {
  const std::vector<std::vector<std::string>> sharing = ResultFolderSharing(images_);
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (!sharing[i].empty()) continue;  // never a source
    std::error_code ec;
    // A folder that cannot be listed adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(ResultFolderOf(images_[i]), ec))
      first_.emplace(entry.path().filename().string(), i);
  }
}

std::optional<FolderThumbnail> FolderThumbnailIndex::Find(const CometRecord& comet,
                                                          const char* extension) {
  const std::string name = ImageNameOf(comet);
  if (!IsPlainFileName(name)) return std::nullopt;
  if (SourceImageOf(comet)) return FindFolderThumbnail(images_, comet, extension);
  const std::string file = name + extension;
  auto known = first_.find(file);
  if (known != first_.end()) {
    std::string path = ResultFolderOf(images_[known->second]) + file;
    std::error_code ec;
    // The file may have gone since the listing; a stale entry falls through to the full search,
    // whose hit replaces it.
    if (std::filesystem::is_regular_file(path, ec)) return FolderThumbnail{known->second, path};
  }
  std::optional<FolderThumbnail> found = FindFolderThumbnail(images_, comet, extension);
  // Only hits are stored, so a missing file is searched for again on each call.
  if (found) first_[file] = found->image;
  return found;
}

std::string FileLabelText(const std::string& imagePath) {
  return RemoveExtension(FileNameOf(imagePath));
}
