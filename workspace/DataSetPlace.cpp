/*
 * Describes where a data set comes from, marks each comet of a folder's data set with the image it
 * came from, and finds a comet's thumbnail files from that place. A place built for one image
 * fills only the image and ".cdb" paths, and one built for a folder fills only the folder and its
 * image list. LocateCometFiles relies on both that split and on the source tags.
 */
#include "DataSetPlace.h"

#include <cstring>

#include "AppPaths.h"
#include "ImagePaths.h"
#include "ThumbnailFiles.h"
#include "SystemInfo.h"

DataSetPlace DataSetPlace::OfImage(const std::string& imagePath) {
  DataSetPlace place;
  place.imagePath = imagePath;
  place.dataSetPath = DataSetPathOf(imagePath);
  return place;
}

DataSetPlace DataSetPlace::OfFolder(const std::string& folder) {
  return OfFolder(folder, ListFolderImages(folder));
}

DataSetPlace DataSetPlace::OfFolder(const std::string& folder, std::vector<std::string> images) {
  DataSetPlace place;
  place.isFolder = true;
  place.folder = AsFolder(folder);
  place.images = std::move(images);
  return place;
}

void TagSourceImage(CometRecord& comet, std::size_t image) {
  // The index is stored plus one, so a record whose tag bytes are zero reads as untagged: image 0
  // is stored as 1 and image 4 as 5.
  const auto tag = static_cast<std::uint32_t>(image + 1);
  std::memcpy(comet.Reserved + kSourceTagOffset, &tag, sizeof tag);
}

std::optional<std::size_t> SourceImageOf(const CometRecord& comet) {
  std::uint32_t tag = 0;
  std::memcpy(&tag, comet.Reserved + kSourceTagOffset, sizeof tag);
  // A zero tag is the untagged case; any other tag gives back the stored value less one.
  if (tag == 0) return std::nullopt;
  return std::size_t{tag - 1};
}

std::optional<CometFiles> LocateCometFiles(const DataSetPlace& place, const CometRecord& comet) {
  const std::string name = ImageNameOf(comet);
  // The name is checked before any path is built from it, so a name that cannot be a plain file
  // name never reaches a folder path.
  if (!IsPlainFileName(name)) return std::nullopt;
  if (!place.isFolder)
    return CometFiles{FolderOf(place.dataSetPath) + "/" + name, place.imagePath, place.dataSetPath};
  // In a folder, the choice of image (by tag, or by search in listed order) is left to
  // FindFolderThumbnail, and the returned index picks the image whose result folder and ".cdb" are
  // used.
  const std::optional<FolderThumbnail> found = FindFolderThumbnail(place.images, comet, ".bmp");
  if (!found) return std::nullopt;
  const std::string& image = place.images[found->image];
  return CometFiles{ResultFolderOf(image) + name, image, DataSetPathOf(image)};
}
