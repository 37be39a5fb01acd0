// Boxes whose text the system reads as GBK: refusing the letters GBK lacks as they come in.
#include "gui/gbk_input.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QValidator>
#include <string>

#include "platform/codec.h"

namespace gui {
namespace {

bool holds(const QChar* units, qsizetype count) {
  std::string bytes;
  return platform::fromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(units), std::size_t(count)),
      platform::CodePage::Gbk, bytes);
}

// The number of characters of `text` GBK lacks (each time it occurs).
int lackingCount(const QString& text) {
  if (gbkHolds(text)) return 0;
  int count = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    if (!holds(text.constData() + i, n)) ++count;
    i += n;
  }
  return count;
}

// The one-line boxes' guard. A box may hold `allowed_` letters GBK lacks (the program put them
// there); a text with more is refused, and the letters of the last refused text wait for
// the box's inputRejected signal, which shows them in the note.
class GbkValidator final : public QValidator {
public:
  explicit GbkValidator(QLineEdit* box) : QValidator(box), box_(box) {
    // Qt tells a refused edit (key, paste, drop, input method) after undoing it.
    QObject::connect(box, &QLineEdit::inputRejected, this, [this] {
      if (!refused_.isEmpty()) showGbkRefusal(box_, refused_);
      refused_.clear();
    });
  }

  State validate(QString& input, int&) const override {
    const int lacking = lackingCount(input);
    if (lacking > allowed_) {
      refused_ = lettersGbkLacks(input);
      return Invalid;
    }
    allowed_ = lacking;  // a letter the user took out does not come back by typing
    return Acceptable;
  }

  void allow(const QString& text) { allowed_ = lackingCount(text); }

private:
  QLineEdit* box_;
  mutable int allowed_ = 0;
  mutable QString refused_;
};

GbkValidator* guardOf(const QLineEdit* box) {
  return box != nullptr ? dynamic_cast<GbkValidator*>(const_cast<QValidator*>(box->validator()))
                        : nullptr;
}

// How long the note stays: long enough to read two short lines; a later refusal shows it
// again from the start.
constexpr int kNoteMilliseconds = 8000;

// The note: a tool-tip window under the box, owned by the box's window (gone with it), hidden
// when its time is up or the box loses the focus, hides or goes.
class RefusalNote final : public QLabel {
public:
  explicit RefusalNote(QWidget* owner) : QLabel(owner, Qt::ToolTip) {
    setObjectName(QStringLiteral("yubGbkRefusal"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setMargin(4);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { hideNote(); });
  }

  void showFor(QWidget* box, const QString& text) {
    if (box_ != box) {
      if (box_) box_->removeEventFilter(this);
      box_ = box;
      box->installEventFilter(this);
    }
    setText(text);
    setWindowTitle(text);
    adjustSize();
    move(box->mapToGlobal(QPoint(0, box->height() + 2)));
    show();
    timer_.start(kNoteMilliseconds);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
      hideNote();
    return false;
  }

private:
  void hideNote() {
    timer_.stop();
    hide();
  }

  QPointer<QWidget> box_;
  QTimer timer_;
};

}  // namespace

bool gbkHolds(const QString& text) { return holds(text.constData(), text.size()); }

QString lettersGbkLacks(const QString& text) {
  QString out;
  if (gbkHolds(text)) return out;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const QString letter = text.mid(i, n);
    if (!holds(letter.constData(), n) && !out.contains(letter)) out += letter;
    i += n;
  }
  return out;
}

QString gbkRefusalText(const QString& refused) {
  return QStringLiteral("\u201c%1\u201d\u4e0d\u5728 GBK \u5b57\u7b26\u96c6\u91cc\uff0c"
                        "\u4e0d\u80fd\u8f93\u5165")  // “%1”不在 GBK 字符集里，不能输入
      .arg(refused);
}

void showGbkRefusal(QWidget* box, const QString& refused) {
  if (box == nullptr || refused.isEmpty()) return;
  QWidget* owner = box->window();
  auto* note = owner->findChild<RefusalNote*>(QStringLiteral("yubGbkRefusal"),
                                             Qt::FindDirectChildrenOnly);
  if (note == nullptr) note = new RefusalNote(owner);
  note->showFor(box, gbkRefusalText(refused));
}

void keepGbk(QLineEdit* box) {
  if (box == nullptr || box->validator() != nullptr) return;  // digits only, or guarded
  auto* guard = new GbkValidator(box);
  guard->allow(box->text());
  box->setValidator(guard);
}

void acceptAnyLetter(QLineEdit* box) {
  if (GbkValidator* guard = guardOf(box)) {
    box->setValidator(nullptr);
    delete guard;
  }
}

bool keepsGbk(const QLineEdit* box) { return guardOf(box) != nullptr; }

void allowGbkLacking(QLineEdit* box, const QString& text) {
  if (GbkValidator* guard = guardOf(box)) guard->allow(text);
}

bool GbkPlainTextEdit::refuses(const QString& text) {
  if (!gbkOnly_ || isReadOnly() || gbkHolds(text)) return false;
  showGbkRefusal(this, lettersGbkLacks(text));
  return true;
}

void GbkPlainTextEdit::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty() && refuses(event->text())) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void GbkPlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty() && refuses(event->commitString())) {
    // The composition ends without its text.
    QInputMethodEvent without(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&without);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

void GbkPlainTextEdit::insertFromMimeData(const QMimeData* source) {
  if (source != nullptr && source->hasText() && refuses(source->text())) return;
  QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace gui
