// The failure note of a page.
#include "browser/pages/failure_note.h"

#include <QFont>
#include <QLabel>
#include <optional>

#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "platform/limits.h"

namespace browser {
namespace {

// The note's room around its text.
constexpr int kMargin = 16;

}  // namespace

// The label is deleted with the note, so a note never stays in the parent window after its page
// goes.
FailureNote::~FailureNote() { clear(); }

void FailureNote::set(int32_t parentWindow, const std::string& path, const std::string& reason,
                      const QFont* font) {
  // The earlier label goes before a new one is made, so one FailureNote puts at most one note in
  // its parent.
  clear();
  // The text is kept even when the parent has no widget, so shown() and text() still report the
  // note although no label is made.
  text_ = std::string(kFailureHeading) + "\n" + path + "\n" + reason;
  parent_ = parentWindow;
  QWidget* parent = gui::qtWidget(parentWindow);
  if (parent == nullptr) return;
  auto* label = new QLabel(parent);
  label->setObjectName(QStringLiteral("pageFailure"));
  // The filled white background lets the label cover the page's window beneath it instead of
  // letting it show through.
  label->setAutoFillBackground(true);
  QPalette colours = label->palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
  label->setPalette(colours);
  if (font != nullptr) label->setFont(*font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  label->setMargin(kMargin);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Plain text: a path or a compiler message is never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(gui::qtText(text_));
  label_ = label;
}

void FailureNote::clear() {
  // Deleting through the QPointer is harmless when Qt already destroyed the label with its parent:
  // data() is then null and delete does nothing.
  delete label_.data();
  text_.clear();
}

// A note counts as shown by its text, not by whether its label is visible.
bool FailureNote::shown() const { return !text_.empty(); }

void FailureNote::show(bool visible) {
  if (!label_) return;
  label_->setVisible(visible);
  // Raising puts the note above the page's window among the parent's children.
  if (visible) label_->raise();
}

void FailureNote::fit(int top) {
  std::optional<gui::WindowRect> client = gui::Window(parent_).clientRect();
  if (!label_ || !client) return;
  // The height is clamped at zero: with a client 40 high and a top of 50, the note gets height 0
  // instead of -10.
  label_->setGeometry(client->x, client->y + top, client->width,
                      client->height > top ? client->height - top : 0);
}

// An empty text means the probe found the file fine, so the caller looks for another reason. An
// unnamed file reads as missing, and a folder, fifo, device or socket reads as unreadable.
std::string fileReasonText(const platform::FileProbe& probe) {
  switch (probe.reason) {
    case platform::FileReason::fine: return {};
    case platform::FileReason::unnamed:
    case platform::FileReason::missing: return kFileMissingText;
    case platform::FileReason::folder:
    case platform::FileReason::fifo:
    case platform::FileReason::device:
    case platform::FileReason::socket:
    case platform::FileReason::unreadable: return kFileUnreadableText;
    case platform::FileReason::tooLarge:
      // The limit is given in mebibytes: shifting right by 20 divides by 1048576.
      return kFileTooLargeBefore + std::to_string(probe.size) + kFileTooLargeMiddle +
             std::to_string(platform::limits::kReaderBytes >> 20) + kFileTooLargeAfter;
  }
  // Reached only for a reason value that no case lists.
  return kFileUnreadableText;
}

}  // namespace browser
