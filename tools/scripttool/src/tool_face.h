// The tool's face: its icon, shipped in the data tree beside the program folder, and its
// About box.
#pragma once
#include <QDialog>
#include <QIcon>
#include <string>

namespace scripttool {

// "<parent of the program folder>/icon/yubScriptTool.png" ("C:/app/bin" gives
// "C:/app/icon/yubScriptTool.png").
std::string toolIconFile(const std::string& programFolder);

// The icon read from toolIconFile; a null icon when the file is missing or unreadable.
QIcon loadToolIcon(const std::string& programFolder);

// The About box: caption "关于 yubScriptTool", the icon beside "yubScriptTool 1.0 版", and
// one button "确定".
class AboutBox : public QDialog {
  Q_OBJECT
public:
  AboutBox(const QIcon& icon, QWidget* parent = nullptr);
};

}  // namespace scripttool
