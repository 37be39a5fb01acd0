// Boxes whose text the system reads as GBK: refusing the letters GBK lacks as they come in.
#include "gui/gbk_input.h"

#include <QEvent>
#include <QHash>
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

// Calls `visit` with each character of `text` in order (a surrogate pair is one character).
template <typename Visit>
void forEachLetter(const QString& text, Visit visit) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    visit(text.mid(i, n));
    i += n;
  }
}

// Each character of `text` GBK lacks (a lone surrogate counts as one), with how often it occurs.
QHash<QString, int> lackingLetters(const QString& text) {
  QHash<QString, int> letters;
  if (gbkHolds(text)) return letters;
  forEachLetter(text, [&](const QString& letter) {
    if (!holds(letter.constData(), letter.size())) ++letters[letter];
  });
  return letters;
}

// A one-line box shows each control character but the tab as a blank; what comes in by the
// user's hand (typed, pasted, dropped) holds the blank, so that what the box shows is what it
// holds: a line break pasted into it (CR LF counts as one) is a blank between the words, not
// a second line the box does not show. `text` is the box's new text, `before` the one it held:
// only what came between their common start and end is folded, so the program's own text
// stays as it was given. `pos` (the caret) moves with the text.
void foldControls(const QString& before, QString& text, int& pos) {
  qsizetype from = 0;
  while (from < before.size() && from < text.size() && before[from] == text[from]) ++from;
  qsizetype tail = 0;
  while (tail < before.size() - from && tail < text.size() - from &&
         before[before.size() - 1 - tail] == text[text.size() - 1 - tail])
    ++tail;
  const qsizetype to = text.size() - tail;
  qsizetype i = from;
  while (i < to && (text[i].unicode() >= 0x20 || text[i] == u'\t')) ++i;
  if (i == to) return;
  QString folded = text.left(i);
  int caret = pos;
  for (; i < to; ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < to && text[i + 1] == u'\n') {
      if (i < pos) --caret;  // the pair becomes one blank, made by its LF
      continue;
    }
    folded += c.unicode() < 0x20 && c != u'\t' ? QChar(u' ') : c;
  }
  folded += text.mid(to);
  text = folded;
  pos = caret;
}

// The one-line boxes' guard. A box may hold the letters GBK lacks that the program put
// there, each as often as the program's text held it (`allowed_`); a text holding any other,
// or one of them once more, is refused, and the refused letters wait for the box's
// inputRejected signal, which shows them in the note. Off (the owner reads the box as
// Unicode), it takes every letter; on or off, what the user brings in stays on one line.
class GbkValidator final : public QValidator {
public:
  explicit GbkValidator(QLineEdit* box) : QValidator(box), box_(box) {
    // Qt tells a refused edit (key, paste, drop, input method) after undoing it.
    QObject::connect(box, &QLineEdit::inputRejected, this, [this] {
      if (!refused_.isEmpty()) showGbkRefusal(box_, refused_);
      refused_.clear();
    });
  }

  State validate(QString& input, int& pos) const override {
    foldControls(accepted_, input, pos);
    if (!gbkOnly_) {
      accepted_ = input;
      return Acceptable;
    }
    const QHash<QString, int> lacking = lackingLetters(input);
    QString refused;  // in the text's order, each once; the program's own left out
    forEachLetter(lettersGbkLacks(input), [&](const QString& letter) {
      if (lacking.value(letter) > allowed_.value(letter)) refused += letter;
    });
    if (!refused.isEmpty()) {
      refused_ = refused;
      return Invalid;
    }
    allowed_ = lacking;  // a letter the user took out does not come back by typing
    accepted_ = input;
    return Acceptable;
  }

  // The program sets `text`: taken as it is.
  void allow(const QString& text) {
    allowed_ = lackingLetters(text);
    accepted_ = text;
  }
  void setGbkOnly(bool on) { gbkOnly_ = on; }
  bool gbkOnly() const { return gbkOnly_; }

private:
  QLineEdit* box_;
  bool gbkOnly_ = true;
  mutable QHash<QString, int> allowed_;
  mutable QString accepted_;  // the text the box held after its last edit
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
  forEachLetter(text, [&](const QString& letter) {
    if (!holds(letter.constData(), letter.size()) && !out.contains(letter)) out += letter;
  });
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
  if (GbkValidator* guard = guardOf(box)) {
    if (!guard->gbkOnly()) {
      guard->allow(box->text());
      guard->setGbkOnly(true);
    }
    return;
  }
  if (box == nullptr || box->validator() != nullptr) return;  // digits only
  auto* guard = new GbkValidator(box);
  guard->allow(box->text());
  box->setValidator(guard);
}

void acceptAnyLetter(QLineEdit* box) {
  if (GbkValidator* guard = guardOf(box)) guard->setGbkOnly(false);
}

bool keepsGbk(const QLineEdit* box) {
  const GbkValidator* guard = guardOf(box);
  return guard != nullptr && guard->gbkOnly();
}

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
  RowsTextEdit::keyPressEvent(event);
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
