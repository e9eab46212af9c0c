#pragma once

#include <string>
#include <vector>

// A scoring run writes an image's new results into a staging folder beside
// its result folder F/B/, named F/B.scoring-XXXXXX, and moves it in place only
// when everything is on disk. The folder holds a marker file naming the
// process and computer that made it, so a later run can tell a staging
// folder left by a killed run from one still being written. When B is too
// long for that name, the staging folders are named after its start and a
// tag made from the whole of it ("B-start~1a2b3c4d.scoring-XXXXXX"), which
// keeps the images of long names that start alike apart.

// The start of the names of a result folder's staging folders, up to the
// six letters or digits that tell them apart ("B.scoring-"); the name of
// the result folder is given without any folder.
std::string StagingPrefixOf(const std::string& resultName);

// Makes the staging folder for a result folder (given without its trailing
// '/'). `staging` receives its path ending with '/'; on failure `error` says
// why.
bool MakeStagingFolder(const std::string& resultFolder, std::string& staging, std::string& error);

// Drops the marker of a staging folder that has become the result folder.
void ForgetStagingMarker(const std::string& resultFolder);

// The old results leave their place by one rename, so that the new ones can
// take it by one more: the result folder (given without its trailing '/')
// is marked as ours and renamed to a staging name beside it, which
// `aside` receives. A run killed between the two renames leaves both
// folders to the next run, which puts the newer complete set back in place
// (see RestoreInterruptedResults).
bool SetResultsAside(const std::string& resultFolder, std::string& aside, std::string& error);

// Puts results set aside back in their place (the new ones could not take it).
bool PutResultsBack(const std::string& aside, const std::string& resultFolder);

// Moves results set aside to the trash, recorded under the result folder's
// name and place so that restoring them puts them where they were. When the
// trash cannot take them they are deleted for good, so that old results do
// not pile up beside the images run after run; `note` then receives what
// happened and why (and where they stay, should even that fail). True when
// they are gone from beside the images.
bool DisposeOfResultsSetAside(const std::string& aside, const std::string& resultFolder,
                              std::string& note);

// Moves to the trash the staging folders of this result folder that were
// left by runs no longer alive: those with our marker whose process is gone
// from this computer, or whose marker is more than a day old. Folders of
// that name without our marker are left alone. What the trash cannot take
// is deleted for good.
void RemoveStaleStagingFolders(const std::string& resultFolder);

// An image whose result folder is missing because a run was killed between
// setting its old results aside and moving its new ones in: the newer
// complete set of results of the image (its ".cdb" reads, names the image
// and every thumbnail it lists is there) among the staging folders of runs
// no longer alive goes back in place, and older complete sets go as
// replaced results go. Nothing else is touched while the result folder
// exists (a marker a killed run left in it is dropped) or when no set is
// complete. True when results were put back; `note` then
// says so, and why older results were deleted for good if they were.
bool RestoreInterruptedResults(const std::string& imagePath, std::string& note);

// For each of `images`, whether RestoreInterruptedResults may find results
// to put back: its result folder is missing and a staging folder of its
// name stands beside it. One listing of each folder, however many images.
std::vector<bool> ImagesWithResultsAside(const std::vector<std::string>& images);

// The text saying that an image's results were put back.
std::string RestoredResultsText(const std::string& imagePath);

// Whether another run, alive in another process or on another computer,
// has a staging folder of this result folder (given without its trailing
// '/'), or has marked the result folder itself on its way aside.
bool AnotherRunIsScoring(const std::string& resultFolder);

// The text saying that two runs met on one image and this one gave way.
std::string AnotherRunText(const std::string& imagePath);

// Whether a file name has the form of a staging folder ("B.scoring-XXXXXX").
bool IsStagingFolderName(const std::string& name);
