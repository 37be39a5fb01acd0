// The tool's icon and About box.
#include "tool_face.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace scripttool {
namespace {
// The icon's size in the About box, in pixels: the size of a large Windows icon.
constexpr int kAboutIconSize = 32;
}  // namespace

// Finds the tool's icon, a PNG in the icon folder beside the program folder, and loads it into a
// QIcon. The icon is empty when the path has no system form or the image does not load. Also
// builds the About box, which shows that icon at 32 pixels beside the version line, with one
// button.
std::string toolIconFile(const std::string& programFolder) {
  std::string parent;
  // When the parent folder cannot be found, the path starts at the root as
  // "/icon/yubScriptTool.png".
  if (!objmodel::getParentFolder(parent, programFolder.c_str())) parent.clear();
  return parent + "/icon/yubScriptTool.png";
}

QIcon loadToolIcon(const std::string& programFolder) {
  std::optional<std::string> os = platform::osPathFor(toolIconFile(programFolder));
  if (!os) return QIcon();
  QPixmap image(QString::fromUtf8(os->c_str()));
  // A missing or unreadable file gives a null pixmap, and so an empty icon.
  return image.isNull() ? QIcon() : QIcon(image);
}

AboutBox::AboutBox(const QIcon& icon, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("关于 yubScriptTool"));
  setWindowIcon(icon);
  auto* picture = new QLabel(this);
  picture->setPixmap(icon.pixmap(kAboutIconSize, kAboutIconSize));
  auto* line = new QHBoxLayout;
  line->addWidget(picture);
  line->addWidget(new QLabel(QStringLiteral("yubScriptTool 1.0 版"), this), 1);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  // The single accept-role button ends exec in showAbout through accept.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(line);
  layout->addWidget(buttons);
}

}  // namespace scripttool
