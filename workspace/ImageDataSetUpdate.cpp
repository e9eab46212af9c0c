/*
 * Applies one edit's comet and limit changes to an image's ".cdb". It reads the file, or starts
 * one from a fresh header when every change adds a comet. It refuses unless every comet and the
 * limits are as the change expects, then changes records in place, compacts out removed ones,
 * recomputes statistics and writes once. Records are compared with Included, the probability and
 * the source tag cleared, and on write the file keeps its own Included and tag bytes.
 * FollowWrittenDataSet then rebuilds the data set on view from what was written.
 */
#include "ImageDataSetUpdate.h"

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "CometDatabase.h"
#include "CometMetrics.h"
#include "DataSetPlace.h"
#include "DataSets.h"
#include "EventLog.h"
#include "ImagePaths.h"
#include "SystemInfo.h"

namespace {

// The record with the bytes a comparison ignores cleared.
CometRecord Comparable(const CometRecord& comet) {
  CometRecord c = comet;
  c.Included = 0;
  c.Metrics[kCometProbability] = 0;
  // The source tag is the four bytes at kSourceTagOffset in Reserved.
  std::memset(c.Reserved + kSourceTagOffset, 0, 4);
  return c;
}

// `after` as the file is to hold it: the stored record's own bytes of the
// fields a comparison ignores.
CometRecord AsStored(const CometRecord& after, const CometRecord* stored) {
  CometRecord c = after;
  // A comet that is not yet stored is written with Included 1 and a zero source tag.
  c.Included = stored != nullptr ? stored->Included : 1;
  std::memcpy(c.Reserved + kSourceTagOffset,
              stored != nullptr ? stored->Reserved + kSourceTagOffset : CometRecord{}.Reserved, 4);
  return c;
}

}  // namespace

StoredLimits LimitsOf(const WellHeader& header) {
  return {header.MinCometArea, header.MaxCometArea, header.MinCometHeight, header.MaxCometHeight};
}

void PutLimits(WellHeader& header, const StoredLimits& limits) {
  header.MinCometArea = limits.minArea;
  header.MaxCometArea = limits.maxArea;
  header.MinCometHeight = limits.minHeight;
  header.MaxCometHeight = limits.maxHeight;
}

StoredDataSetChange StoredDataSetChange::Reversed() const {
  StoredDataSetChange r{dataSetPath, imagePath, {}, std::nullopt};
  for (auto it = comets.rbegin(); it != comets.rend(); ++it) r.comets.push_back(it->Reversed());
  // Comets are reversed in order and each change is swapped, so undoing a sequence applies the
  // inverse steps last to first. The limits pair is swapped too.
  if (limits) r.limits = std::make_pair(limits->second, limits->first);
  return r;
}

bool SameStoredComet(const CometRecord& a, const CometRecord& b) {
  const CometRecord x = Comparable(a), y = Comparable(b);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

StoredUpdate UpdateImageDataSet(const StoredDataSetChange& change, std::string* message,
                                WellRecord* written, const WellHeader* fresh) {
  const std::string& path = change.dataSetPath;
  LogMessage("entering UpdateImageDataSet(" + path + ")...");
  // Every exit goes through here: it logs any error, hands the text to `message` and logs the
  // outcome word.
  auto finish = [&](StoredUpdate result, const std::string& text, const char* word) {
    if (!text.empty()) LogMessage("ERROR: " + text + "!!!");
    if (message != nullptr) *message = text;
    LogMessage(std::string("exiting  UpdateImageDataSet(") + word + ")...");
    return result;
  };
  WellRecord well;
  std::string reason;
  // Only additions means at least one comet change, no limit change, and no change that expects a
  // stored comet.
  bool onlyAdditions = !change.comets.empty() && !change.limits;
  for (const StoredCometChange& c : change.comets) onlyAdditions &= !c.before.has_value();
  // The array is sized for the additions, because CometCount starts at 0 and grows as they are
  // appended.
  if (!FileExists(path) && fresh != nullptr && onlyAdditions) {
    static_cast<WellHeader&>(well) = *fresh;
    well.CometCount = 0;
    well.Comets = NewCometArray(change.comets.size());
  } else if (!FileExists(path)) {
    return finish(StoredUpdate::kChanged,
                  std::string(kChangedOnDiskText) + " (" + path + " is gone); nothing is changed",
                  "CHANGED");
  } else if (!Zelcor_ReadFromDB(path, well, &reason) || well.Comets == nullptr) {
    return finish(StoredUpdate::kUnreadable,
                  "cannot read " + path + " (" +
                      (reason.empty() ? "it holds no comet list" : reason) +
                      "); nothing is changed",
                  "FAILURE");
  } else if (!DataSetBelongsTo(WellNameOf(well), change.imagePath)) {
    return finish(StoredUpdate::kUnreadable,
                  path + " holds the results of " + WellNameOf(well) + "; nothing is changed",
                  "FAILURE");
  }
  // Written back, a file of more comets than one image's results hold
  // would lose those past the limit.
  if (well.StoredComets > well.CometCount)
    return finish(StoredUpdate::kUnreadable,
                  path + " holds " + std::to_string(well.StoredComets) + " comets, more than the " +
                      std::to_string(WellRecord::kMaxComets) +
                      " one image's results can hold, and written back would lose those past "
                      "them; nothing is changed",
                  "FAILURE");
  // Each name's first stored comet, looked up once.
  std::unordered_map<std::string, std::uint32_t> at;
  // The loop walks backwards, so the lowest index wins when a name repeats. Names stored at 2 and
  // at 5 map to 2.
  for (std::uint32_t i = well.CometCount; i-- > 0;) at[ImageNameOf(well.Comets[i])] = i;
  auto find = [&](const std::string& name) -> CometRecord* {
    const auto found = at.find(name);
    return found == at.end() ? nullptr : &well.Comets[found->second];
  };
  // Every comet as the change expects it, before anything is changed.
  bool matches = !change.limits || LimitsOf(well) == change.limits->first;
  std::uint32_t added = 0;
  for (const StoredCometChange& c : change.comets) {
    const CometRecord* stored = find(c.imageName);
    // When `before` is given, the stored comet must exist and compare equal. When it is absent, no
    // comet of that name may be stored.
    matches &=
        c.before ? stored != nullptr && SameStoredComet(*stored, *c.before) : stored == nullptr;
    // Only additions grow the file; replacements and removals reuse existing slots.
    added += !c.before && c.after;
  }
  if (!matches)
    return finish(StoredUpdate::kChanged,
                  std::string(kChangedOnDiskText) + " (" + path + "); nothing is changed",
                  "CHANGED");
  // Capacity is checked before anything is grown or changed, so a refusal leaves the read data
  // untouched.
  if (well.CometCount + added > WellRecord::kMaxComets)
    return finish(StoredUpdate::kNotWritten,
                  path + " holds " + std::to_string(WellRecord::kMaxComets) +
                      " comets, as many as it can; nothing is changed",
                  "FAILURE");
  well.Comets.Grow(well.CometCount + added);
  // The flags cover appended slots too, since an appended comet may be removed later in the same
  // change.
  std::vector<bool> removed(well.CometCount + added, false);
  for (const StoredCometChange& c : change.comets) {
    CometRecord* stored = find(c.imageName);
    if (c.after && stored != nullptr) {
      *stored = AsStored(*c.after, stored);
    } else if (c.after) {
      // The map learns the appended name, so a later change to the same name in this edit finds
      // it.
      at[c.imageName] = well.CometCount;
      well.Comets[well.CometCount++] = AsStored(*c.after, nullptr);
    } else if (stored != nullptr) {
      // The slot's index is taken from the pointer's distance to the array's start.
      removed[static_cast<std::size_t>(stored - well.Comets.get())] = true;
      // The record stays in place until compaction. Erasing its name lets a later addition of the
      // same name append a new one.
      at.erase(c.imageName);
    }
  }
  // Removed comets taken out, the others keeping their order.
  std::uint32_t kept = 0;
  // Removed slots are squeezed out. For example, flags F,T,F with three comets keep slots 0 and 2
  // as 0 and 1, so kept is 2.
  for (std::uint32_t i = 0; i < well.CometCount; ++i)
    if (!removed[i]) well.Comets[kept++] = well.Comets[i];
  // Vacated tail slots are zeroed.
  for (std::uint32_t i = kept; i < well.CometCount; ++i) well.Comets[i] = CometRecord{};
  well.CometCount = kept;
  if (change.limits) PutLimits(well, change.limits->second);
  Zelcor_ComputeWellStatistics(well);
  errno = 0;  // a failure that is not the system's names no error
  if (!Zelcor_WriteToDB(path, well)) {
    const int error = errno;
    return finish(StoredUpdate::kNotWritten,
                  "cannot write " + path + " (" +
                      (error != 0 ? ErrnoText(error) : std::string("the write failed")) +
                      "); the file is left as it was",
                  "FAILURE");
  }
  // `written` receives the data set only after a successful write.
  if (written != nullptr) *written = std::move(well);
  return finish(StoredUpdate::kWritten, "", "SUCCESS");
}

void FollowWrittenDataSet(WellRecord& view, const WellRecord& written) {
  std::unordered_map<std::string, std::uint32_t> at;
  // emplace keeps the first index when a name repeats.
  for (std::uint32_t j = 0; j < written.CometCount; ++j)
    at.emplace(ImageNameOf(written.Comets[j]), j);
  std::vector<bool> taken(written.CometCount, false);
  CometArray comets = NewCometArray(written.CometCount);
  std::uint32_t n = 0;
  const std::uint32_t shown = HeldComets(view);
  // The view's comets keep their order and Included flags, but take the written bytes. `taken`
  // stops two view entries from claiming the same written comet. Names no longer written are
  // dropped.
  for (std::uint32_t i = 0; i < shown; ++i) {
    const auto found = at.find(ImageNameOf(view.Comets[i]));
    if (found == at.end() || taken[found->second]) continue;
    taken[found->second] = true;
    comets[n] = written.Comets[found->second];
    comets[n++].Included = view.Comets[i].Included;
  }
  // Written comets the view did not hold are appended in file order.
  for (std::uint32_t j = 0; j < written.CometCount; ++j)
    if (!taken[j]) comets[n++] = written.Comets[j];
  // The header is copied first, then the count and array are replaced with the rebuilt ones.
  static_cast<WellHeader&>(view) = written;
  view.CometCount = n;
  view.Comets = std::move(comets);
}
