#include "ImageBrowser.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStyle>
#include <filesystem>

namespace {

// A node shows its name as text and keeps the name's bytes beside it: a
// file name need not be UTF-8 (a Latin-1 "caf\xE9.png"), and only the bytes
// name the file again.
constexpr int kNameBytes = Qt::UserRole;

// A name cut short to the tree's width shows whole as the node's tool tip:
// `whole` (the folder node's full path), or the name itself.
QTreeWidgetItem* Node(const std::string& name, const std::string& whole = {}) {
  auto* node = new QTreeWidgetItem(QStringList(QString::fromStdString(name)));
  node->setData(0, kNameBytes, QByteArray::fromStdString(name));
  node->setToolTip(0, QString::fromStdString(whole.empty() ? name : whole));
  return node;
}

// The folder as an absolute path, "." and ".." resolved ("./" from the
// command line names the folder the program started in).
std::string FullFolderPath(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(folder, ec);
  return ec ? folder : full.lexically_normal().string();
}

std::string NameOf(const QTreeWidgetItem* node) {
  return node->data(0, kNameBytes).toByteArray().toStdString();
}

}  // namespace

ImageBrowser::ImageBrowser(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("DirTreeView");
  setHeaderHidden(true);
  setMinimumWidth(200);
  setIconSize(QSize(24, 24));
  connect(this, &QTreeWidget::currentItemChanged, this, [this] { emit SelectionChanged(); });
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr && item == pressedOn_ && item == currentItem()) emit SelectedNodeClicked();
    pressedOn_ = nullptr;
  });
}

void ImageBrowser::mousePressEvent(QMouseEvent* event) {
  pressedOn_ = currentItem();
  QTreeWidget::mousePressEvent(event);
}

void ImageBrowser::RemoveAll() {
  const QSignalBlocker quiet(this);
  clear();
  pressedOn_ = nullptr;
}

void ImageBrowser::ShowFolder(const std::string& folder,
                              const std::vector<std::string>& fileNames) {
  const QSignalBlocker quiet(this);
  clear();
  pressedOn_ = nullptr;
  QTreeWidgetItem* root = Node(folder, FullFolderPath(folder));
  addTopLevelItem(root);
  root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
  // One icon shared by every node: a folder of thousands of images costs
  // one icon's pixels, not thousands.
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  QList<QTreeWidgetItem*> nodes;
  nodes.reserve(static_cast<qsizetype>(fileNames.size()));
  for (const std::string& name : fileNames) {
    QTreeWidgetItem* node = Node(name);
    node->setIcon(0, fileIcon);
    nodes.append(node);
  }
  root->addChildren(nodes);
  expandAll();
  setCurrentItem(nullptr);
}

std::string ImageBrowser::Folder() const {
  return HasNodes() ? NameOf(topLevelItem(0)) : std::string();
}

int ImageBrowser::ImageCount() const {
  return HasNodes() ? topLevelItem(0)->childCount() : 0;
}

std::vector<std::string> ImageBrowser::ImagePaths() const {
  std::vector<std::string> paths;
  const std::string folder = Folder();
  for (int i = 0; i < ImageCount(); ++i)
    paths.push_back(folder + NameOf(topLevelItem(0)->child(i)));
  return paths;
}

int ImageBrowser::SelectedLevel() const {
  const QTreeWidgetItem* node = currentItem();
  if (node == nullptr) return -1;
  return node->parent() == nullptr ? 0 : 1;
}

std::string ImageBrowser::SelectedText() const {
  const QTreeWidgetItem* node = currentItem();
  return node == nullptr ? std::string() : NameOf(node);
}

std::string ImageBrowser::SelectedImagePath() const {
  const QTreeWidgetItem* node = currentItem();
  if (node == nullptr || node->parent() == nullptr) return {};
  return NameOf(node->parent()) + NameOf(node);
}

void ImageBrowser::SelectRoot() {
  if (HasNodes()) setCurrentItem(topLevelItem(0));
}

void ImageBrowser::SelectImage(int index) {
  if (index >= 0 && index < ImageCount()) setCurrentItem(topLevelItem(0)->child(index));
}

bool ImageBrowser::SelectImageNamed(const std::string& name) {
  for (int i = 0; i < ImageCount(); ++i)
    if (NameOf(topLevelItem(0)->child(i)) == name) {
      SelectImage(i);
      return true;
    }
  return false;
}
