/*
 * Checks the message-box layer: ShowErrorBox, AskYesNo and ShowLastErrorBox go to the current
 * MessageBoxProvider, which ScopedMessageBoxProvider replaces for its lifetime. The headless
 * provider writes one line per box and returns a set answer, and the recording provider keeps
 * boxes and gives scripted answers. HeldErrorBoxes keeps back error boxes raised on its own
 * thread.
 */
#include "MessageBox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <thread>

#include "TestSupport.h"

using namespace testing_support;

namespace {

TEST(MessageBoxTest, HeadlessProviderWritesBoxesAndGivesItsAnswer) {
  std::ostringstream out;
  HeadlessMessageBoxProvider headless(kIdYes, out);
  ScopedMessageBoxProvider scoped(headless);
  ShowErrorBox("Cannot create folder!!!", "BitmapImageClass::SaveToFile()");
  EXPECT_EQ(AskYesNo("Overwrite all existing data?", "Score Folder"), kIdYes);
  headless.SetAnswer(kIdNo);
  EXPECT_EQ(AskYesNo("Again?", "Q"), kIdNo);
  EXPECT_EQ(out.str(),
            "BitmapImageClass::SaveToFile(): Cannot create folder!!!\n"
            "Score Folder: Overwrite all existing data? -> Yes\n"
            "Q: Again? -> No\n");
}

TEST(MessageBoxTest, ScriptedAnswersAndRestoredProvider) {
  MessageBoxProvider* before = &CurrentMessageBoxProvider();
  {
    RecordingMessageBoxProvider boxes;
    ScopedMessageBoxProvider scoped(boxes);
    boxes.ScriptAnswers({kIdYes, kIdNo});
    // kIdYes and kIdNo are 6 and 7.
    EXPECT_EQ(AskYesNo("first", "c1"), 6);
    EXPECT_EQ(AskYesNo("second", "c2"), 7);
    // Once the script runs out, the answer is No.
    EXPECT_EQ(AskYesNo("unscripted", "c3"), 7);
    errno = EACCES;
    ShowLastErrorBox("Save");
    ASSERT_EQ(boxes.Boxes().size(), 4u);
    EXPECT_EQ(boxes.Boxes()[3].kind, RecordingMessageBoxProvider::Box::kError);
    // ShowLastErrorBox shows the system's text for the current errno.
    EXPECT_EQ(boxes.Boxes()[3].text, "Permission denied");
    EXPECT_EQ(boxes.Boxes()[3].caption, "Save");
  }
  EXPECT_EQ(&CurrentMessageBoxProvider(), before);
}

TEST(MessageBoxTest, AnswersOtherThanYesCountAsNo) {
  struct Odd : MessageBoxProvider {
    void ShowError(const std::string&, const std::string&) override {}
    int AskYesNo(const std::string&, const std::string&) override { return 2; }
  } odd;
  ScopedMessageBoxProvider scoped(odd);
  // Any answer other than Yes, here 2, comes back as kIdNo.
  EXPECT_EQ(AskYesNo("?", "?"), kIdNo);
}

// Error boxes asked for while boxes are held on this thread are counted and
// kept back, with the failure's error number; questions, boxes of other
// threads and boxes after the holder has gone are shown.
TEST(MessageBoxTest, HeldBoxesAreKeptBackOnTheirThreadOnly) {
  RecordingMessageBoxProvider boxes;
  ScopedMessageBoxProvider scoped(boxes);
  {
    HeldErrorBoxes held;
    errno = ENOSPC;
    ShowErrorBox("Unable to save file \"a.bmp\"!!!", "BitmapImageClass::SaveToFile()");
    // Holding a box leaves errno as it was.
    EXPECT_EQ(errno, ENOSPC);
    ShowErrorBox("Unable to save file \"b.bmp\"!!!", "BitmapImageClass::SaveToFile()");
    EXPECT_EQ(AskYesNo("Overwrite existing data?", "r/"), kIdNo);
    std::thread([] { ShowErrorBox("elsewhere", "other thread"); }).join();
    EXPECT_EQ(held.Count(), 2);
    EXPECT_EQ(held.First(), "Unable to save file \"a.bmp\"!!!");
  }
  ShowErrorBox("after", "shown");
  // The two held boxes are never shown, even after the holder ends.
  ASSERT_EQ(boxes.Boxes().size(), 3u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Overwrite existing data?");
  EXPECT_EQ(boxes.Boxes()[1].text, "elsewhere");
  EXPECT_EQ(boxes.Boxes()[2].text, "after");
}

}  // namespace
