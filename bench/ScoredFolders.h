/*
 * Builds, or reuses, a folder of made-up scored images for the benchmarks. The first call for a
 * given size writes each image, its result folder with one ".bmp" and one ".jpg" thumbnail per
 * comet, and its data set, then a "done" marker last. Later calls, in this process or another,
 * find the marker and return the folder at once. The generator is seeded from the two sizes, so
 * the same arguments always describe the same comets.
 */
#pragma once

// Folders of scored fields for the review and scale benchmarks, made once
// under /tmp and kept: tiny images, and for each a ".cdb" and one ".bmp"
// and ".jpg" thumbnail per comet (40..160 x 20..80 pixels), as scoring
// leaves them.
#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "AppPaths.h"
#include "CometDatabase.h"
#include "CometMetrics.h"
#include "DataSets.h"
#include "ImagePaths.h"

inline std::string ScoredFolder(int images, int cometsPerImage) {
  namespace fs = std::filesystem;
  const std::string root = "/tmp/strandex-scored-folder-" + std::to_string(images) + "x" +
                           std::to_string(cometsPerImage) + "/";
  // A folder without the marker was left half made, so it is wiped and built again from the start.
  if (fs::exists(root + "done")) return root;
  fs::remove_all(root);
  fs::create_directories(root);
  // Seed example: 5000 images of 3 comets give 5000 * 31 + 3 = 155003.
  std::mt19937 random(static_cast<unsigned>(images * 31 + cometsPerImage));
  std::normal_distribution<double> dna(30.0, 12.0);
  QImage tiny(8, 8, QImage::Format_Grayscale8);
  tiny.fill(0);
  // The 8x8 black PNG is encoded once through a temporary file, and its bytes are copied into
  // every image file below.
  const QByteArray png = [&] {
    tiny.save(QString::fromStdString(root + "tiny.png"));
    std::ifstream in(root + "tiny.png", std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
  }();
  fs::remove(root + "tiny.png");
  for (int image = 0; image < images; ++image) {
    const std::string path = root + "field_" + std::to_string(10000 + image) + ".png";
    std::ofstream(path, std::ios::binary).write(png.constData(), png.size());
    fs::create_directories(ResultFolderOf(path));
    WellRecord well;
    MakeFreshDataSet(well, FileNameOf(path));
    for (int k = 0; k < cometsPerImage; ++k) {
      CometRecord& c = well.Comets[well.CometCount++];
      c.Version = kDatabaseVersion;
      c.RecordType = kCometDataSet;
      c.Included = 1;
      c.CenterX = static_cast<float>(random() % 640);
      c.CenterY = static_cast<float>(random() % 480);
      // Tail DNA is drawn around 30 with spread 12, and the clamp keeps stray draws within 0..100.
      c.Metrics[kTailDNA] = static_cast<float>(std::clamp(dna(random), 0.0, 100.0));
      c.Metrics[kCometArea] = static_cast<float>(300 + random() % 3000);
      c.Metrics[kCometHeight] = static_cast<float>(20 + random() % 60);
      c.Metrics[kTailMoment] = static_cast<float>(random() % 500) / 10.0f;
      // 40 + (0..120) gives widths of 40..160; the height below gives 20 + (0..60), that is
      // 20..80.
      c.ImageWidth = static_cast<std::uint16_t>(40 + random() % 121);
      c.ImageHeight = static_cast<std::uint16_t>(20 + random() % 61);
      c.HeadCenter = static_cast<std::int16_t>(c.ImageWidth / 4);
      // The suffix is 1000000 + image * 100 + k: image 2, comet 5 gives 1000205.
      const std::string name = "2026121012" + std::to_string(1000000 + image * 100 + k);
      SetImageName(c, name);
      QImage thumbnail(c.ImageWidth, c.ImageHeight, QImage::Format_RGB888);
      thumbnail.fill(QColor(static_cast<int>(random() % 256), 40, 90));
      const QString stem = QString::fromStdString(ResultFolderOf(path) + name);
      thumbnail.save(stem + ".bmp");
      thumbnail.save(stem + ".jpg", "JPG", 90);
    }
    // Called only once all of the image's comets are in, just before the data set is written.
    Zelcor_ComputeWellStatistics(well);
    Zelcor_WriteToDB(DataSetPathOf(path), well);
  }
  // Written after every image is complete, so the marker's presence means a whole folder.
  std::ofstream(root + "done").put('x');
  return root;
}
