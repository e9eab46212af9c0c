#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CometRecords.h"

// A change to one comet of an image's own ".cdb", found by its ImageName:
// the file must hold `before` (nothing: no comet of that name) and is to
// hold `after` (nothing: the comet's record is removed). A record is
// compared by everything but its Included flag (what the review shows), its
// Comet Probability (which the statistics set) and the folder summary's
// source tag; the file keeps its own bytes of those three fields.
struct StoredCometChange {
  std::string imageName;
  std::optional<CometRecord> before;
  std::optional<CometRecord> after;
  // The same change the other way round.
  StoredCometChange Reversed() const { return {imageName, after, before}; }
};

// The size filter's four limits kept in a data set's header.
struct StoredLimits {
  float minArea = 0, maxArea = 0, minHeight = 0, maxHeight = 0;
  bool operator==(const StoredLimits&) const = default;
};
StoredLimits LimitsOf(const WellHeader& header);
void PutLimits(WellHeader& header, const StoredLimits& limits);

// All changes to one image's ".cdb" made by one edit.
struct StoredDataSetChange {
  std::string dataSetPath;
  std::string imagePath;
  std::vector<StoredCometChange> comets;
  // The header's limits before and after (nothing: left as they are).
  std::optional<std::pair<StoredLimits, StoredLimits>> limits;
  StoredDataSetChange Reversed() const;
};

enum class StoredUpdate {
  kWritten,     // changed, statistics recomputed, written back
  kUnreadable,  // the file cannot be read or holds another image's results
  kChanged,     // the file no longer holds what the change starts from
  kNotWritten,  // the write failed; the file is as it was
};

// What a refused change says: the results were replaced or edited by
// someone else since the data set on view was read.
inline constexpr const char* kChangedOnDiskText =
    "the results changed on disk since they were loaded";

// Whether two records are the same comet as stored (see above).
bool SameStoredComet(const CometRecord& a, const CometRecord& b);

// Applies a change to the ".cdb" as it is now: every comet is checked
// first, then changed in place (a new one appended, a removed one taken
// out, the others keeping their order), the statistics recomputed over the
// file's order and the file written once. A file that does not exist is
// made from `fresh` when every change adds a comet. Nothing is written
// unless every comet matches. `message` says what went wrong (empty when
// nothing did); `written` (when given) receives the data set as written.
StoredUpdate UpdateImageDataSet(const StoredDataSetChange& change, std::string* message = nullptr,
                                WellRecord* written = nullptr, const WellHeader* fresh = nullptr);

// The data set on view made to hold what one image's ".cdb" was written
// with: its header and statistics, and every comet as written; the view's
// comets keep their places and Included flags, those no longer written are
// dropped and new ones appended.
void FollowWrittenDataSet(WellRecord& view, const WellRecord& written);
