/*
 * A tool dialog that edits the export and display preferences kept in the "main" section of the
 * settings file: which metrics are exported, the histogram's bin count, two colour lists and the
 * filename-label switch. The constructor builds every control with its default and then, through
 * FormCreate, shows what the settings hold. Save checks the bin count, writes every control back
 * and accepts with the tag kSaved. Cancel and Esc reload the controls from the settings and reject
 * with kCancelled. The getters read the controls as they stand, and SetColourChooser can put a
 * scripted answer in place of the colour dialog.
 */
#include "PreferencesForm.h"

#include <algorithm>
#include <cctype>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "CometMetrics.h"
#include "EventLog.h"
#include "MessageBox.h"
#include "MetricHistogram.h"

namespace {

struct NamedColour {
  const char* name;
  QColor colour;
};

// A colour list shows these at positions 1 to 16, after "Custom..." at position 0.
const NamedColour kStandard[16] = {
    {"Black", QColor(0, 0, 0)},        {"Maroon", QColor(128, 0, 0)},
    {"Green", QColor(0, 128, 0)},      {"Olive", QColor(128, 128, 0)},
    {"Navy", QColor(0, 0, 128)},       {"Purple", QColor(128, 0, 128)},
    {"Teal", QColor(0, 128, 128)},     {"Gray", QColor(128, 128, 128)},
    {"Silver", QColor(192, 192, 192)}, {"Red", QColor(255, 0, 0)},
    {"Lime", QColor(0, 255, 0)},       {"Yellow", QColor(255, 255, 0)},
    {"Blue", QColor(0, 0, 255)},       {"Fuchsia", QColor(255, 0, 255)},
    {"Aqua", QColor(0, 255, 255)},     {"White", QColor(255, 255, 255)},
};

// The colour of the "Custom..." entry until one is chosen or restored from the settings.
const QColor kNoCustomColour(255, 255, 255);

// What the controls show before anything is saved.
constexpr const char* kDefaultBucketCount = "100";
constexpr const char* kDefaultLineColour = "Yellow";
constexpr const char* kDefaultHueColour = "White";

ColourChooser& ScriptedChooser() {
  // This stays empty unless SetColourChooser has filled it, and while it is empty ChooseColour
  // opens the real dialog.
  static ColourChooser chooser;
  return chooser;
}

QColor ChooseColour(const QColor& initial, QWidget* parent) {
  if (ScriptedChooser()) return ScriptedChooser()(initial, parent);
  // Returns an invalid colour when the user cancels, and the list's handler ignores that.
  return QColorDialog::getColor(initial, parent);
}

// The key holding the colour chosen under "Custom..." of a list.
std::string CustomKey(const QComboBox* box) {
  // For example, the list "LineColorBox" keeps its custom colour under "LineColorBoxCustom".
  return box->objectName().toStdString() + "Custom";
}

QComboBox* ColourList(QWidget* parent, const char* name, int selected) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItem("Custom...", kNoCustomColour);
  for (const auto& c : kStandard) {
    QPixmap swatch(12, 12);
    swatch.fill(c.colour);
    box->addItem(QIcon(swatch), c.name, c.colour);
  }
  box->setCurrentIndex(selected);
  // activated fires on every user pick, even of the item already current, so picking "Custom..."
  // again reopens the chooser. The chooser starts from the custom colour kept in item 0's data.
  QObject::connect(box, QOverload<int>::of(&QComboBox::activated), box, [box](int index) {
    if (index != 0) return;
    const QColor chosen = ChooseColour(box->itemData(0).value<QColor>(), box);
    if (chosen.isValid()) box->setItemData(0, chosen);
  });
  return box;
}

// Red goes in the low byte, green in the next and blue in bits 16 to 23, so Yellow (255, 255, 0)
// gives 0x00FFFF.
std::uint32_t ToColourValue(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

QColor FromColourValue(std::uint32_t value) {
  // The inverse of ToColourValue; anything above the low three bytes is dropped.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

void SetColourChooser(ColourChooser chooser) {
  ScriptedChooser() = std::move(chooser);
}

int StandardColourPosition(const char* name) {
  // Returns the list position, one past the table index, so "Yellow" (index 11) gives 12. An
  // unknown name gives 0, the "Custom..." slot.
  for (int i = 0; i < 16; ++i)
    if (QString(kStandard[i].name) == name) return i + 1;
  return 0;
}

TPreferencesForm::TPreferencesForm(IniFile& settings, QWidget* parent)
    : QDialog(parent, Qt::Tool), settings_(settings) {
  LogMessage("entering TPreferencesForm::TPreferencesForm()...");
  setObjectName("PreferencesForm");
  setWindowTitle("Preferences");
  resize(320, 566);
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel("   Metrics to Export                    Preferences", this));
  auto* row = new QHBoxLayout;
  metrics_ = new QListWidget(this);
  metrics_->setObjectName("MetricsCheckList");
  for (int k = 0; k < kMetricCount; ++k) {
    auto* item = new QListWidgetItem(kMetricNames[k], metrics_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Whole names, never "Comet I": the list is as wide as its longest entry.
  metrics_->setMinimumWidth(metrics_->sizeHintForColumn(0) + 2 * metrics_->frameWidth() +
                            metrics_->verticalScrollBar()->sizeHint().width());
  auto* form = new QFormLayout;
  buckets_ = new QLineEdit(kDefaultBucketCount, this);
  buckets_->setObjectName("HistogramBucketCountEdit");
  lineColour_ = ColourList(this, "LineColorBox", StandardColourPosition(kDefaultLineColour));
  hueColour_ = ColourList(this, "SingleHueColorBox", StandardColourPosition(kDefaultHueColour));
  labels_ = new QCheckBox("Show Filename Labels", this);
  labels_->setObjectName("ShowFileLabelsCheckBox");
  form->addRow("Bins in Histogram", buckets_);
  form->addRow("Rectangle Line Color", lineColour_);
  form->addRow("Single Hue Viewing", hueColour_);
  form->addRow(labels_);
  row->addWidget(metrics_);
  row->addLayout(form);
  column->addLayout(row);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save", this);
  save->setObjectName("SaveButton");
  save->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  // Widens the dialog to at least its size hint while keeping the height set above.
  resize(std::max(width(), sizeHint().width()), height());
  LogMessage("exiting  TPreferencesForm::TPreferencesForm()...");
  // Called last so that the stored settings replace the defaults set above.
  FormCreate();
}

void TPreferencesForm::FormCreate() {
  LogMessage("entering TPreferencesForm::FormCreate()...");
  ShowStoredSettings();
  LogMessage("exiting  TPreferencesForm::FormCreate()...");
}

// Every control as the settings file holds it, or its default where it
// holds nothing.
void TPreferencesForm::ShowStoredSettings() {
  // Bit k of the mask stands for metric k. The fallback -1 has every bit set, so when nothing is
  // stored every metric is checked.
  const int mask = settings_.ReadInteger("main", "MetricsCheckList", -1);
  for (int k = 0; k < kMetricCount; ++k)
    metrics_->item(k)->setCheckState(((mask >> k) & 1) ? Qt::Checked : Qt::Unchecked);
  buckets_->setText(QString::fromStdString(
      settings_.ReadString("main", "HistogramBucketCountEdit", kDefaultBucketCount)));
  auto select = [this](QComboBox* box, const char* key, const char* colour) {
    const int position = settings_.ReadInteger("main", key, StandardColourPosition(colour));
    // A stored position outside the list falls back to the default colour's position.
    box->setCurrentIndex(position >= 0 && position < box->count() ? position
                                                                  : StandardColourPosition(colour));
    // The colour once chosen under "Custom..."; white when none was kept.
    const int custom = settings_.ReadInteger("main", CustomKey(box), -1);
    box->setItemData(0, custom >= 0 && custom <= 0xFFFFFF
                            ? FromColourValue(static_cast<std::uint32_t>(custom))
                            : kNoCustomColour);
  };
  select(lineColour_, "LineColorBox", kDefaultLineColour);
  select(hueColour_, "SingleHueColorBox", kDefaultHueColour);
  labels_->setChecked(settings_.ReadInteger("main", "ShowFileLabelsCheckBox", 0) != 0);
}

void TPreferencesForm::SaveButtonClick() {
  LogMessage("entering TPreferencesForm::SaveButtonClick()...");
  // A count the histogram cannot have is refused with the reason, the
  // dialog staying open (as `strandex-cli export --bins` refuses it).
  const std::string bins = buckets_->text().toStdString();
  // Nothing is written unless the count parses, so a refused Save leaves the settings file
  // untouched.
  if (!ParseHistogramBinCount(bins)) {
    std::string reason = HistogramBinCountRefusal(bins) + ".";
    // The appended period means the reason has at least one character to capitalize.
    reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    ShowErrorBox(reason, "Save Preferences");
    LogMessage("exiting  TPreferencesForm::SaveButtonClick(FAILURE)...");
    return;
  }
  // The mask is stored as an int, and ShowStoredSettings reads it back bit by bit.
  settings_.WriteInteger("main", "MetricsCheckList", static_cast<int>(MetricMask()));
  settings_.WriteString("main", "HistogramBucketCountEdit", buckets_->text().toStdString());
  for (QComboBox* box : {lineColour_, hueColour_}) {
    settings_.WriteInteger("main", box->objectName().toStdString(), box->currentIndex());
    // The custom colour is written only while "Custom..." is selected. Otherwise an earlier custom
    // colour stays in the file and comes back in item 0 the next time the settings are shown.
    if (box->currentIndex() == 0)
      settings_.WriteInteger("main", CustomKey(box),
                             static_cast<int>(ToColourValue(box->itemData(0).value<QColor>())));
  }
  settings_.WriteInteger("main", "ShowFileLabelsCheckBox", labels_->isChecked() ? 1 : 0);
  // Set before accept so that code reacting to the dialog's closing already sees the outcome.
  tag_ = kSaved;
  accept();
  LogMessage("exiting  TPreferencesForm::SaveButtonClick(SUCCESS)...");
}

void TPreferencesForm::CancelButtonClick() {
  reject();
}

// Cancel and Esc: nothing is written, and every control goes back to what
// the settings file holds, so that the next showing and a later Save find
// the settings as they were.
void TPreferencesForm::reject() {
  ShowStoredSettings();
  // Set before QDialog::reject so the closing dialog already carries the cancelled tag.
  tag_ = kCancelled;
  QDialog::reject();
}

std::uint32_t TPreferencesForm::MetricMask() const {
  std::uint32_t mask = 0;
  for (int k = 0; k < kMetricCount; ++k)
    if (metrics_->item(k)->checkState() == Qt::Checked) mask |= 1u << k;
  return mask;
}

QString TPreferencesForm::BucketCountText() const {
  // Returns the raw text without checking it; only Save validates the count.
  return buckets_->text();
}

std::uint32_t TPreferencesForm::LineColour() const {
  // Returns the current item's colour. With "Custom..." selected, that is the custom colour, or
  // white if none was chosen.
  return ToColourValue(lineColour_->currentData().value<QColor>());
}

std::uint32_t TPreferencesForm::SingleHueColour() const {
  return ToColourValue(hueColour_->currentData().value<QColor>());
}

bool TPreferencesForm::ShowFileLabels() const {
  return labels_->isChecked();
}
