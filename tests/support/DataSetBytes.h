#pragma once

#include <cstdint>
#include <string>

#include "CometMetrics.h"
#include "CometRecords.h"
#include "RecordCodec.h"

namespace testing_support {

// The bytes of a data set of `imageName` whose header claims `claimed`
// comets and that holds `count` records, however many that is (files of
// other programs need not keep to the limit of 8192). Comet i is named
// "c<i>" and has a Comet Area of i + 1.
inline std::string DataSetBytes(const std::string& imageName, std::uint32_t count,
                                std::uint32_t claimed) {
  WellRecord well;
  well.Version = kDatabaseVersion;
  well.DatabaseType = kCometDataSet;
  well.ScaleX = well.ScaleY = 1000.0;
  well.MaxCometArea = well.MaxCometHeight = 2147483648.0f;
  SetWellName(well, imageName);
  well.CometCount = claimed;
  std::string bytes(kWellHeaderBytes + kCometRecordBytes * count, '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
  EncodeWellHeader(well, out);
  for (std::uint32_t i = 0; i < count; ++i) {
    CometRecord c;
    c.Version = kDatabaseVersion;
    c.RecordType = kCometDataSet;
    c.Included = 1;
    c.Metrics[kCometArea] = static_cast<float>(i + 1);
    SetImageName(c, "c" + std::to_string(i));
    EncodeCometRecord(c, out + kWellHeaderBytes + kCometRecordBytes * i);
  }
  return bytes;
}

}  // namespace testing_support
