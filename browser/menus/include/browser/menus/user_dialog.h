// The user-selection dialog: the user names in a list, the current one selected.
#pragma once
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

namespace browser::menus {

// Runs the dialog over `owner` (may be null). OK answers the selected name, or an empty
// text when no row is selected; a double click on a row acts as OK; Cancel answers
// nothing. Names are GBK. Modal: the chooser (gui/chooser.h), when installed, answers it.
std::optional<std::string> chooseUser(QWidget* owner, const std::vector<std::string>& users,
                                      const std::string& current);

}  // namespace browser::menus
