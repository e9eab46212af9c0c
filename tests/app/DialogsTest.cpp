/*
 * Checks the preferences dialog, the About dialog, the window's entry wrapper, the memo helper and
 * the help commands against a settings file and message boxes the test can read. Each test gets an
 * empty home folder through STRANDEX_HOME, so SettingsFilePath() and every write land in
 * strandex.ini there, and a recording provider takes every message box instead of showing it.
 * Settings are kept under a "[main]" section with "\r\n" line ends, which is why the expected file
 * texts are compared byte for byte. Dialogs that run their own modal loop are driven from
 * zero-delay QTimer callbacks that fire inside that loop.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "AboutForm.h"
#include "AppPaths.h"
#include "MainWindow.h"
#include "MemoWrappers.h"
#include "PreferencesForm.h"
#include "ProgramEntry.h"
#include "ShellExecute.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// Members are built in declaration order, so home_ must come before env_, whose initializer reads
// home_.Path(); boxes_ must come before scoped_, which installs it.
class DialogsTest : public ::testing::Test {
 protected:
  // Reads the settings file whole, so a test can compare exact key order and line ends; it is used
  // only after a write the test expects.
  std::string SettingsFile() { return ReadFile(home_ / "strandex.ini"); }

  TempDir home_;
  ScopedEnv env_{"STRANDEX_HOME", home_.Path().c_str()};
  RecordingMessageBoxProvider boxes_;
  ScopedMessageBoxProvider scoped_{boxes_};
};

// Only reading defaults must not create strandex.ini, which the last check confirms.
TEST_F(DialogsTest, PreferencesStartFromTheirDefaults) {
  IniFile settings(SettingsFilePath());
  TPreferencesForm form(settings);
  // One bit per metric, 18 metrics, all on by default.
  EXPECT_EQ(form.MetricMask(), (1u << 18) - 1);
  EXPECT_EQ(form.BucketCountText().toStdString(), "100");
  EXPECT_EQ(form.LineColorBox()->currentText().toStdString(), "Yellow");
  EXPECT_EQ(form.SingleHueColorBox()->currentText().toStdString(), "White");
  EXPECT_EQ(form.SingleHueColour(), 0xFFFFFFu);
  EXPECT_EQ(form.LineColour(), 0x00FFFFu);  // yellow: red and green
  EXPECT_FALSE(form.ShowFileLabels());
  // 16 named colours plus "Custom..." at index 0.
  EXPECT_EQ(form.LineColorBox()->count(), 17);
  EXPECT_EQ(form.LineColorBox()->itemText(0).toStdString(), "Custom...");
  EXPECT_FALSE(Exists(home_ / "strandex.ini"));
}

TEST_F(DialogsTest, SavingWritesTheMaskAndCancellingWritesNothing) {
  IniFile settings(SettingsFilePath());
  TPreferencesForm form(settings);
  // Checking only items 1 and 16 gives the mask 2 + 65536 = 65538, the value expected in the file
  // below.
  for (int k = 0; k < 18; ++k)
    form.MetricsCheckList()->item(k)->setCheckState(k == 1 || k == 16 ? Qt::Checked
                                                                      : Qt::Unchecked);
  form.HistogramBucketCountEdit()->setText("1");
  // "1" is below the 2 bin minimum: the refusal shows one box, writes no file and leaves Tag at 0.
  form.SaveButtonClick();
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].text, "The histogram needs from 2 to 65535 bins, not \"1\".");
  EXPECT_EQ(boxes_.Boxes()[0].caption, "Save Preferences");
  EXPECT_FALSE(Exists(home_ / "strandex.ini"));
  EXPECT_EQ(form.Tag(), 0);

  form.HistogramBucketCountEdit()->setText("40");
  form.SingleHueColorBox()->setCurrentIndex(StandardColourPosition("Red"));
  form.ShowFileLabelsCheckBox()->setChecked(true);
  form.SaveButtonClick();
  EXPECT_EQ(form.Tag(), TPreferencesForm::kSaved);
  // Colours are stored as list positions: the untouched line colour keeps its default position 12
  // (yellow), and Red is at 10.
  EXPECT_EQ(SettingsFile(),
            "[main]\r\nMetricsCheckList=65538\r\nHistogramBucketCountEdit=40\r\nLineColorBox=12\r\n"
            "SingleHueColorBox=10\r\nShowFileLabelsCheckBox=1\r\n");

  form.HistogramBucketCountEdit()->setText("50");
  // Cancel puts the edit back to the last saved count rather than the typed "50".
  form.CancelButtonClick();
  EXPECT_EQ(form.Tag(), TPreferencesForm::kCancelled);
  EXPECT_EQ(form.BucketCountText().toStdString(), "40");  // the saved count again
  // A second form over the same IniFile reads what Save wrote, not what was typed before Cancel.
  TPreferencesForm again(settings);
  EXPECT_EQ(again.BucketCountText().toStdString(), "40");  // not saved
  EXPECT_EQ(again.MetricMask(), 65538u);
  EXPECT_TRUE(again.ShowFileLabels());
}

// A bin count the histogram cannot have (a 16-bit count, at least 2) is
// refused with the reason, as the command line refuses it: nothing is
// saved, the dialog stays open, and Cancel brings back the last good count.
TEST_F(DialogsTest, BinCountsFrom2To65535AreSavedAndOthersRefused) {
  IniFile settings(SettingsFilePath());
  TPreferencesForm form(settings);
  form.show();
  // Out of range, negative, non-numeric and empty texts are refused; 2 and 65535 are the inclusive
  // bounds.
  const struct {
    const char* text;
    bool saved;
  } cases[] = {{"65536", false}, {"70000", false}, {"1", false}, {"0", false},    {"-5", false},
               {"12x", false},   {"", false},      {"2", true},  {"65535", true}, {"100", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::size_t shown = boxes_.Boxes().size();
    // The text before this case is the last saved count (or the default), which Cancel must
    // restore.
    const QString before = form.BucketCountText();
    form.HistogramBucketCountEdit()->setText(c.text);
    form.SaveButtonClick();
    if (c.saved) {
      EXPECT_EQ(boxes_.Boxes().size(), shown);
      EXPECT_EQ(form.Tag(), TPreferencesForm::kSaved);
      EXPECT_EQ(IniFile(SettingsFilePath()).Find("main", "HistogramBucketCountEdit"), c.text);
      // Shown again so the next refused case can check that a refusal leaves the dialog visible.
      form.show();
      continue;
    }
    ASSERT_EQ(boxes_.Boxes().size(), shown + 1);
    EXPECT_EQ(boxes_.Boxes().back().text,
              "The histogram needs from 2 to 65535 bins, not \"" + std::string(c.text) + "\".");
    EXPECT_EQ(boxes_.Boxes().back().caption, "Save Preferences");
    EXPECT_TRUE(form.isVisible());
    // A fresh IniFile reads the disk, so this proves the refused text never reached the file.
    EXPECT_NE(IniFile(SettingsFilePath()).Find("main", "HistogramBucketCountEdit"), c.text);
    // Cancel after a refusal brings back the count from before the typed text, leaving the form
    // ready for the next case.
    form.CancelButtonClick();
    EXPECT_EQ(form.BucketCountText(), before);
    form.show();
  }
}

TEST_F(DialogsTest, ACustomColourOutlivesARestartAndNoneMeansWhite) {
  IniFile settings(SettingsFilePath());
  {
    // Chosen under "Custom..." but never kept (settings of an older run):
    // white, not black.
    WriteFile(home_ / "strandex.ini", "[main]\r\nSingleHueColorBox=0\r\nLineColorBox=0\r\n");
    // Index 0 with no custom colour stored: both colours fall back to 0xFFFFFF for white.
    IniFile older(SettingsFilePath());
    TPreferencesForm form(older);
    EXPECT_EQ(form.SingleHueColorBox()->currentIndex(), 0);
    EXPECT_EQ(form.SingleHueColour(), 0xFFFFFFu);
    EXPECT_EQ(form.LineColour(), 0xFFFFFFu);
  }
  // Removes the older file, so the restart below finds only what this run's Save writes.
  std::remove((home_ / "strandex.ini").c_str());

  // Replaces the colour picker with one that answers at once with a fixed colour, and clears it
  // when the scope ends, so no real dialog opens.
  struct ScopedChooser {
    explicit ScopedChooser(QColor answer) {
      SetColourChooser([answer](const QColor&, QWidget*) { return answer; });
    }
    ~ScopedChooser() { SetColourChooser({}); }
  };
  {
    TPreferencesForm form(settings);
    ScopedChooser chooser(QColor(10, 20, 30));
    form.SingleHueColorBox()->setCurrentIndex(0);
    emit form.SingleHueColorBox()->activated(0);  // as a click on "Custom..." does
    // QColor(10, 20, 30) is kept with red in the low byte and blue in the high byte: 0x1E (30)
    // blue, 0x14 (20) green, 0x0A (10) red.
    EXPECT_EQ(form.SingleHueColour(), 0x1E140Au);
    form.SaveButtonClick();
    ASSERT_EQ(form.Tag(), TPreferencesForm::kSaved);
  }
  {
    // A new IniFile over the written file, as a restarted program would read it.
    IniFile restarted(SettingsFilePath());
    TPreferencesForm form(restarted);
    EXPECT_EQ(form.SingleHueColorBox()->currentIndex(), 0);
    EXPECT_EQ(form.SingleHueColour(), 0x1E140Au);
    EXPECT_EQ(form.LineColour(), 0x00FFFFu);  // the other list is untouched
    // A cancelled dialog keeps the colour there was.
    ScopedChooser cancelled{QColor()};
    emit form.SingleHueColorBox()->activated(0);
    EXPECT_EQ(form.SingleHueColour(), 0x1E140Au);
  }
}

// Cancel and Esc leave every setting as it was: the controls go back to
// what the settings file holds (or their defaults), the next showing finds
// them so, and a Save after it writes nothing that was typed before.
TEST_F(DialogsTest, CancelAndEscapePutBackEverySetting) {
  // A saved state with a custom line colour, so a restore must bring back the custom entry's
  // colour data as well as the selection.
  const std::string stored =
      "[main]\r\nMetricsCheckList=65538\r\nHistogramBucketCountEdit=40\r\nLineColorBox=0\r\n"
      "LineColorBoxCustom=1193046\r\nSingleHueColorBox=10\r\nShowFileLabelsCheckBox=1\r\n";
  const struct {
    const char* how;
    bool saved;  // a settings file written before
  } cases[] = {{"Cancel", false}, {"Esc", false}, {"Cancel", true}, {"Esc", true}};
  // Answers every "Custom..." pick with (1, 2, 3), so choosing custom changes both colours.
  SetColourChooser([](const QColor&, QWidget*) { return QColor(1, 2, 3); });
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.saved ? ", saved before" : ", nothing saved"));
    std::remove((home_ / "strandex.ini").c_str());
    if (c.saved) WriteFile(home_ / "strandex.ini", stored);
    TMainApplicationForm window({});
    window.CreatePreferences();
    TPreferencesForm* form = window.Preferences();
    // Gathers every value the dialog shows, the custom entries' colour data too, so one comparison
    // covers all controls.
    auto shown = [form] {
      return std::make_tuple(
          form->MetricMask(), form->BucketCountText(), form->LineColorBox()->currentIndex(),
          form->LineColour(), form->LineColorBox()->itemData(0).value<QColor>(),
          form->SingleHueColorBox()->currentIndex(), form->SingleHueColour(),
          form->SingleHueColorBox()->itemData(0).value<QColor>(), form->ShowFileLabels());
    };
    const auto before = shown();
    // Every control changed while the dialog is open, then left.
    QTimer::singleShot(0, form, [&] {
      for (int k = 0; k < 18; ++k) {
        QListWidgetItem* item = form->MetricsCheckList()->item(k);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      }
      form->HistogramBucketCountEdit()->setText("7");
      for (QComboBox* box : {form->LineColorBox(), form->SingleHueColorBox()}) {
        box->setCurrentIndex(0);
        emit box->activated(0);  // "Custom...": the chooser's colour
      }
      form->ShowFileLabelsCheckBox()->toggle();
      EXPECT_NE(shown(), before);
      if (std::string(c.how) == "Esc")
        QTest::keyClick(form, Qt::Key_Escape);
      else
        form->findChild<QPushButton*>("CancelButton")->click();
    });
    // Returns only after the timer's callback has closed the dialog.
    window.PreferencesMenuItemClick();
    EXPECT_EQ(form->Tag(), TPreferencesForm::kCancelled);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(shown(), before);
    // Leaving by Cancel or Esc must not touch the disk: the stored file stays byte for byte, and
    // an absent file stays absent.
    if (c.saved)
      EXPECT_EQ(SettingsFile(), stored);
    else
      EXPECT_FALSE(Exists(home_ / "strandex.ini"));

    // Shown again: the settings as they were; saved, they are written as
    // they were.
    std::optional<std::decay_t<decltype(before)>> again;
    // Reads the controls on the second showing and saves from inside the modal loop, so the
    // written file shows what the earlier cancel left behind.
    QTimer::singleShot(0, form, [&] {
      again = shown();
      form->findChild<QPushButton*>("SaveButton")->click();
    });
    window.PreferencesMenuItemClick();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, before);
    EXPECT_EQ(form->Tag(), TPreferencesForm::kSaved);
    IniFile written(SettingsFilePath());
    // Without a stored file Save writes defaults: 100 bins, all 18 metric bits, white at position
    // 16, labels off and no custom key.
    EXPECT_EQ(written.Find("main", "HistogramBucketCountEdit"), c.saved ? "40" : "100");
    EXPECT_EQ(written.Find("main", "MetricsCheckList"),
              std::to_string(c.saved ? 65538 : (1 << 18) - 1));
    EXPECT_EQ(written.Find("main", "SingleHueColorBox"), c.saved ? "10" : "16");
    EXPECT_EQ(written.Find("main", "ShowFileLabelsCheckBox"), c.saved ? "1" : "0");
    EXPECT_EQ(written.Find("main", "LineColorBoxCustom").value_or("none"),
              c.saved ? "1193046" : "none");
  }
  // The chooser set for this test is cleared so later tests see the real picker.
  SetColourChooser({});
}

TEST_F(DialogsTest, TheMetricListShowsWholeNames) {
  // A desktop with a large font: the names still fit.
  const QFont usual = QApplication::font();
  QFont large = usual;
  large.setPointSizeF(usual.pointSizeF() * 2);
  QApplication::setFont(large);
  // Restores the desktop font when the test ends, also on an early assertion return.
  struct RestoreFont {
    QFont font;
    ~RestoreFont() { QApplication::setFont(font); }
  } restore{usual};
  IniFile settings(SettingsFilePath());
  TPreferencesForm form(settings);
  form.show();
  // Lets the shown form lay out its list before item rectangles are measured.
  QApplication::processEvents();
  QListWidget* list = form.MetricsCheckList();
  for (int k = 0; k < list->count(); ++k) {
    const QRect rect = list->visualItemRect(list->item(k));
    const int textWidth = list->fontMetrics().horizontalAdvance(list->item(k)->text());
    SCOPED_TRACE(list->item(k)->text().toStdString());
    // Each row must be at least as wide as its text drawn in the list's font.
    EXPECT_GE(rect.width(), textWidth);
    // The widest row must end inside the viewport, which is why no horizontal scroll bar is
    // expected.
    EXPECT_LE(rect.left() + list->sizeHintForColumn(0), list->viewport()->width());
  }
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

TEST_F(DialogsTest, TheWindowUsesThePreferences) {
  TMainApplicationForm window({});
  ScopedTraceLog log;
  // Before CreatePreferences the window has no dialog and only logs an error.
  window.PreferencesMenuItemClick();  // not made yet
  auto messages = log.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "ERROR : TPreferencesForm is undefined!!!"),
            messages.end());
  window.CreatePreferences();
  ASSERT_NE(window.Preferences(), nullptr);
  TempDir images;
  BitmapImageClass grey(4, 1, 8);
  grey.SetAllPixelsToValue(200);
  ASSERT_TRUE(grey.SaveToFile(images / "g.bmp"));
  ASSERT_TRUE(window.LoadImageIntoWorkspace(images / "g.bmp"));
  window.Preferences()->SingleHueColorBox()->setCurrentIndex(StandardColourPosition("Red"));
  // Saves from inside the dialog's modal loop, so the menu click returns with Red applied to the
  // loaded grey image.
  QTimer::singleShot(0, window.Preferences(), [&] { window.Preferences()->SaveButtonClick(); });
  window.PreferencesMenuItemClick();
  EXPECT_EQ(window.DisplayBitmap().image.pixel(0, 0), qRgb(199, 0, 0));  // trunc(200 x 255 / 256)
}

TEST_F(DialogsTest, AboutWrapsRoundItsPictures) {
  IniFile settings(SettingsFilePath());
  TAboutForm about(settings);
  const QString first = about.Description();
  EXPECT_FALSE(first.isEmpty());
  while (about.Index() != TAboutForm::kPictures - 1) about.labelRightMouseDown();
  const QString last = about.Description();
  about.labelRightMouseDown();
  EXPECT_EQ(about.Index(), 0);
  EXPECT_NE(about.Description(), last);
  about.labelLeftMouseDown();
  EXPECT_EQ(about.Index(), TAboutForm::kPictures - 1);
  EXPECT_EQ(about.Description(), last);
}

// The About dialog's "Show at start" box: on at first, kept as soon as it
// changes.
TEST_F(DialogsTest, AboutKeepsItsShowAtStartBox) {
  IniFile settings(SettingsFilePath());
  TAboutForm about(settings);
  QCheckBox* box = about.findChild<QCheckBox*>("ShowAtStartCheckBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box, about.ShowAtStartCheckBox());
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(Exists(home_ / "strandex.ini"));
  // One click writes the file at once, with no Save step.
  box->click();
  EXPECT_EQ(SettingsFile(), "[main]\r\nShowAtStartCheckBox=0\r\n");
  // ShowsAtStart reads a fresh IniFile, so it sees what is on disk.
  EXPECT_FALSE(TAboutForm::ShowsAtStart(IniFile(SettingsFilePath())));
  TAboutForm again(settings);
  EXPECT_FALSE(again.ShowAtStartCheckBox()->isChecked());
  again.ShowAtStartCheckBox()->click();
  EXPECT_EQ(SettingsFile(), "[main]\r\nShowAtStartCheckBox=1\r\n");
}

// Starts the window `starts` times and counts the About dialogs that greet
// them (each runs its own event loop inside the window's start, where it is
// looked for, handed to `answer` and closed).
int GreetingsAtStart(int starts, const std::function<void(TAboutForm&)>& answer = {}) {
  // Counts the About dialogs found while windows start.
  int greeted = 0;
  QTimer look;
  // Polls every 5 ms for a modal About dialog, since the window's constructor blocks inside the
  // dialog's own event loop and no other code can run until it closes.
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget())) {
      ++greeted;
      if (answer) answer(*about);
      // Accepting ends the dialog's loop, letting the constructor return and the next start begin.
      about->accept();
    }
  });
  look.start(5);
  // Each window is built and destroyed within its own iteration, so each start reads the settings
  // as the previous one left them.
  for (int i = 0; i < starts; ++i) TMainApplicationForm window({});
  return greeted;
}

// The window greets a start with the About dialog while the box is on,
// unless STRANDEX_NO_ABOUT=1 says otherwise; clearing the box in the
// greeting leaves the next start without it.
TEST_F(DialogsTest, TheAboutDialogGreetsAStartWhileItsBoxIsOn) {
  // The dialog shows unless the key holds "0" or STRANDEX_NO_ABOUT is "1"; "0" in the variable
  // does not hide it, and an unwritten key counts as on.
  const struct {
    const char* stored;   // the key's value; nullptr: never written
    const char* noAbout;  // STRANDEX_NO_ABOUT; nullptr: unset
    bool shown;
  } cases[] = {{nullptr, nullptr, true}, {"1", nullptr, true}, {"0", nullptr, false},
               {nullptr, "1", false},    {"1", "1", false},    {"1", "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "unset") + ", " +
                 (c.noAbout ? c.noAbout : "unset"));
    std::remove((home_ / "strandex.ini").c_str());
    if (c.stored)
      WriteFile(home_ / "strandex.ini",
                "[main]\r\nShowAtStartCheckBox=" + std::string(c.stored) + "\r\n");
    // nullptr unsets the variable for this case.
    ScopedEnv noAbout("STRANDEX_NO_ABOUT", c.noAbout);
    EXPECT_EQ(GreetingsAtStart(1), c.shown ? 1 : 0);
  }
  // Cleared in the greeting: the next start goes without it.
  std::remove((home_ / "strandex.ini").c_str());
  ScopedEnv noAbout("STRANDEX_NO_ABOUT", nullptr);
  // The first greeting clears the box, so of two starts only the first is greeted.
  EXPECT_EQ(GreetingsAtStart(2, [](TAboutForm& about) { about.ShowAtStartCheckBox()->click(); }),
            1);
  EXPECT_EQ(IniFile(SettingsFilePath()).Find("main", "ShowAtStartCheckBox"), "0");
}

TEST_F(DialogsTest, TheWebsiteLabelOpensTheSiteInTheBrowser) {
  TempDir dir;
  const std::string script = dir / "opener";
  // A shell script stands in as the opener and writes its first argument to a file the test can
  // read.
  WriteFile(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + dir / "opened" + "'\n");
  chmod(script.c_str(), 0755);
  SetDocumentOpener(script);
  IniFile settings(SettingsFilePath());
  TAboutForm about(settings);
  auto* label = about.findChild<QLabel*>("labelWebsite");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(label->toolTip().isEmpty());
  EXPECT_TRUE(label->text().contains(TAboutForm::kWebsite));
  const QPointF inside(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, inside, label->mapToGlobal(inside), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(label, &press);
  // The opener runs as its own process, so the test polls for its output for up to 300 × 10 ms = 3
  // s.
  for (int i = 0; i < 300 && !Exists(dir / "opened"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(dir / "opened"), TAboutForm::kWebsite);
  EXPECT_TRUE(boxes_.Boxes().empty());
  // Clears the opener so later tests do not run this script.
  SetDocumentOpener("");
}

TEST_F(DialogsTest, AnExceptionEscapingTheWindowIsLoggedAndShown) {
  struct Case {
    std::function<void()> body;
    std::string box;   // the error box's text
    std::string line;  // the log's ERROR line
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("out of order"); }, "out of order",
       "ERROR: WinMain() caught out of order..."},
      {[] { throw 42; }, "", "ERROR: WinMain() caught ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    RecordingMessageBoxProvider boxes;
    ScopedMessageBoxProvider scoped(boxes);
    ScopedTraceLog log;
    // RunWindowEntry returns 0 even when the body throws, after logging and showing the error.
    EXPECT_EQ(RunWindowEntry(c.body), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.box);
    EXPECT_EQ(boxes.Boxes()[0].caption, GetApplicationTitle());
    const auto messages = log.Messages();
    ASSERT_GE(messages.size(), 5u);
    // The entry and exit lines surround the ERROR line, and the log still ends with the normal
    // termination line.
    EXPECT_EQ(messages[2], "entering WinMain()...");
    EXPECT_EQ(messages[3], c.line);
    EXPECT_EQ(messages[4], "exiting  WinMain()...");
    EXPECT_EQ(messages.back(), GetApplicationTitle() + " terminated normally.");
  }
  RecordingMessageBoxProvider quiet;
  ScopedMessageBoxProvider scoped(quiet);
  // A body that returns normally shows no box.
  EXPECT_EQ(RunWindowEntry([] {}), 0);
  EXPECT_TRUE(quiet.Boxes().empty());
}

TEST_F(DialogsTest, MemoTextIsReplaced) {
  ScopedTraceLog log;
  QPlainTextEdit memo;
  EXPECT_TRUE(TMemo_SetText(&memo, "first"));
  EXPECT_TRUE(TMemo_SetText(&memo, "second"));
  EXPECT_EQ(memo.toPlainText().toStdString(), "second");
  // A null memo is refused with false and an ERROR line in the log.
  EXPECT_FALSE(TMemo_SetText(nullptr, "x"));
  auto messages = log.Messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "ERROR: destination TMemo is undefined!!!"),
            messages.end());
}

TEST_F(DialogsTest, HelpDocuments) {
  TMainApplicationForm window({});
  // The release notes PDF is looked for beside the executable; its absence gives a "FILE NOT
  // FOUND" box naming the full path.
  window.ReleaseNotesMenuItemClick();
  ASSERT_FALSE(boxes_.Boxes().empty());
  EXPECT_EQ(boxes_.Boxes().back().caption, "FILE NOT FOUND");
  EXPECT_EQ(boxes_.Boxes().back().text, FolderOf(ExecutablePath()) + "/Strandex Release Notes.pdf");

  TempDir dir;
  // Points the opener at a program that does not exist, so opening the overview fails and its box
  // is recorded.
  SetDocumentOpener(dir / "no-opener");
  window.OverviewMenuItemClick();  // the test program has no manual beside it
  EXPECT_EQ(boxes_.Boxes().back().caption,
            "ShellExecute(" + RemoveExtension(ExecutablePath()) + ".html)");
  SetDocumentOpener("");
}

}  // namespace
