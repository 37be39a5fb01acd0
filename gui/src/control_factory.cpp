/*
 * Builds the Qt widget for each control kind from its style bits and connects the widget to the
 * notifications its kind posts. makeControlWidget looks the kind up in kKinds and calls that
 * kind's maker, which turns style bits into widget settings; Control::create then calls
 * wireControl on the result. The widgets' yub.checkList, yub.lastItem and yub.quiet properties
 * carry state that the control calls read later, and QuietScope sets yub.quiet so code-made list
 * changes post no selection notice.
 */
#include "control_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextOption>
#include <QTreeWidget>

#include "event_window.h"
#include "gui/gbk_input.h"
#include "gui/window_styles.h"
#include "static_control.h"
#include "window_ops.h"

namespace gui::detail {

using namespace gui::win;

namespace {

// Check boxes and radio buttons whose state only the program changes (BS_CHECKBOX,
// BS_3STATE, BS_RADIOBUTTON): a click notifies but leaves the state.
class ManualCheckBox final : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

protected:
  // Leaving the step empty means a click still emits clicked and posts BN_CLICKED while the check
  // state stays as the program set it.
  void nextCheckState() override {}
};

// BS_AUTO3STATE cycles as on Windows: unchecked, checked, indeterminate.
class AutoTriStateBox final : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

protected:
  // Qt's own tristate cycle goes unchecked, partial, checked; this one puts checked before
  // partial.
  void nextCheckState() override {
    Qt::CheckState next = checkState() == Qt::Unchecked ? Qt::Checked
                          : checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                        : Qt::Unchecked;
    setCheckState(next);
  }
};

class ManualRadioButton final : public QRadioButton {
public:
  using QRadioButton::QRadioButton;

protected:
  void nextCheckState() override {}
};

// The extended style is not used by any button; the group box returns before the left-text and
// focus settings, and BS_PUSHBUTTON and unknown types all become plain push buttons.
QWidget* makeButton(uint32_t style, uint32_t, QWidget* parent) {
  QAbstractButton* button = nullptr;
  switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: {
      auto* push = new QPushButton(parent);
      push->setDefault(true);
      button = push;
      break;
    }
    case 2: button = new ManualCheckBox(parent); break;  // BS_CHECKBOX
    case BS_AUTOCHECKBOX: button = new QCheckBox(parent); break;
    case 4: button = new ManualRadioButton(parent); break;  // BS_RADIOBUTTON
    case BS_3STATE:
    case BS_AUTO3STATE: {
      // BS_3STATE gets a tristate box that clicks leave alone; BS_AUTO3STATE gets the cycling one.
      QCheckBox* box = (style & BS_TYPEMASK) == BS_3STATE
                           ? static_cast<QCheckBox*>(new ManualCheckBox(parent))
                           : new AutoTriStateBox(parent);
      box->setTristate(true);
      button = box;
      break;
    }
    case BS_GROUPBOX: return new QGroupBox(parent);
    case BS_AUTORADIOBUTTON: button = new QRadioButton(parent); break;
    default: button = new QPushButton(parent); break;
  }
  // Right-to-left layout puts the text before the box or button mark.
  if (style & BS_LEFTTEXT) button->setLayoutDirection(Qt::RightToLeft);
  // Strong focus lets both Tab and a click give the button the keyboard focus.
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

QWidget* makeStatic(uint32_t style, uint32_t, QWidget* parent) {
  return new StaticControl(parent, style);
}

// Typed letters follow ES_UPPERCASE / ES_LOWERCASE (and the combo's CBS_ forms).
QString cased(const QString& text, bool upper, bool lower) {
  return upper ? text.toUpper() : lower ? text.toLower() : text;
}

// textEdited fires only for the user's typing, not for setText, so the setText inside does not run
// the handler again; the cursor is put back where the typing left it.
void keepCase(QLineEdit* line, bool upper, bool lower) {
  if (!upper && !lower) return;
  QObject::connect(line, &QLineEdit::textEdited, line, [line, upper, lower](const QString& text) {
    QString wanted = cased(text, upper, lower);
    if (wanted == text) return;
    int cursor = line->cursorPosition();
    line->setText(wanted);
    line->setCursorPosition(cursor);
  });
}

QWidget* makeEdit(uint32_t style, uint32_t, QWidget* parent) {
  const bool upper = style & ES_UPPERCASE, lower = style & ES_LOWERCASE;
  Qt::Alignment align = (style & ES_RIGHT)    ? Qt::AlignRight
                        : (style & ES_CENTER) ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
  // An edit's text is read as GBK (Window::text): it refuses the letters GBK lacks, unless
  // its owner turns that off (Control::setGbkOnly).
  if (style & ES_MULTILINE) {
    auto* lines = new GbkPlainTextEdit(parent);
    lines->setReadOnly(style & ES_READONLY);
    lines->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAlwaysOff);
    lines->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
    // Without horizontal scrolling, lines wrap at the window's edge.
    lines->setLineWrapMode((style & (ES_AUTOHSCROLL | WS_HSCROLL)) ? QPlainTextEdit::NoWrap
                                                                   : QPlainTextEdit::WidgetWidth);
    QTextOption option = lines->document()->defaultTextOption();
    option.setAlignment(align);
    lines->document()->setDefaultTextOption(option);
    // The case is fixed after every change; the signal blocker keeps setPlainText from running
    // this handler again, and the cursor is clamped to the new text's length.
    if (upper || lower) {
      QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [lines, upper, lower]() {
        QString text = lines->toPlainText();
        QString wanted = cased(text, upper, lower);
        if (wanted == text) return;
        int cursor = lines->textCursor().position();
        QSignalBlocker quiet(lines);
        lines->setPlainText(wanted);
        QTextCursor at = lines->textCursor();
        at.setPosition(qMin(cursor, static_cast<int>(wanted.size())));
        lines->setTextCursor(at);
      });
    }
    return lines;
  }
  auto* line = new QLineEdit(parent);
  line->setReadOnly(style & ES_READONLY);
  line->setAlignment(align | Qt::AlignVCenter);
  if (style & ES_PASSWORD) line->setEchoMode(QLineEdit::Password);
  if (style & ES_NUMBER)
    line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line));
  else
    keepGbk(line);  // digits alone are GBK already
  keepCase(line, upper, lower);
  return line;
}

// Extended selection wins over multiple when both bits are set; scroll bars show only when needed,
// and only for the directions the style asks for.
QWidget* makeList(uint32_t style, bool checks, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode((style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                         : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
  list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
  // Read back by addItem and setItemCheck, which give check boxes to items only in a check list.
  list->setProperty("yub.checkList", checks);
  return list;
}

QWidget* makeListBox(uint32_t style, uint32_t, QWidget* parent) {
  return makeList(style, false, parent);
}
QWidget* makeCheckListBox(uint32_t style, uint32_t, QWidget* parent) {
  return makeList(style, true, parent);
}

QWidget* makeCombo(uint32_t style, uint32_t, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  // Every type but the drop-down list is editable; a drop-down list has no line edit, so the case
  // and GBK settings below are skipped.
  combo->setEditable((style & CBS_TYPEMASK) != CBS_DROPDOWNLIST);
  combo->setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an item
  if (combo->lineEdit() != nullptr) {
    keepCase(combo->lineEdit(), style & CBS_UPPERCASE, style & CBS_LOWERCASE);
    keepGbk(combo->lineEdit());  // its text is read as GBK, as an edit's
  }
  return combo;
}

QWidget* makeTabBar(uint32_t, uint32_t, QWidget* parent) {
  auto* tabs = new QTabBar(parent);
  tabs->setExpanding(false);
  return tabs;
}

QWidget* makeScrollBar(uint32_t style, uint32_t, QWidget* parent) {
  return new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
}

QWidget* makeSlider(uint32_t style, uint32_t, QWidget* parent) {
  // Sliders start with a range of 0 to 100, as progress bars do, until setRange changes it.
  auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
  slider->setRange(0, 100);
  return slider;
}

QWidget* makeProgress(uint32_t, uint32_t, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setTextVisible(false);
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

QWidget* makeTree(uint32_t style, uint32_t, QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  // Root items get their own expand buttons and lines only with TVS_LINESATROOT.
  tree->setRootIsDecorated(style & TVS_LINESATROOT);
  tree->setItemsExpandable(style & TVS_HASBUTTONS);
  // Indentation is wider when buttons or lines are drawn.
  tree->setIndentation((style & (TVS_HASBUTTONS | TVS_HASLINES)) ? 19 : 12);
  return tree;
}

struct KindRow {
  ControlKind kind;
  QWidget* (*make)(uint32_t style, uint32_t exStyle, QWidget* parent);
};

// makeControlWidget searches this table in order; a kind with no row gives a null widget, which
// makes Control::create fail.
constexpr KindRow kKinds[] = {
    {ControlKind::Button, &makeButton},       {ControlKind::Static, &makeStatic},
    {ControlKind::Edit, &makeEdit},           {ControlKind::ListBox, &makeListBox},
    {ControlKind::CheckListBox, &makeCheckListBox},
    {ControlKind::ComboBox, &makeCombo},      {ControlKind::TabBar, &makeTabBar},
    {ControlKind::ScrollBar, &makeScrollBar}, {ControlKind::Slider, &makeSlider},
    {ControlKind::Progress, &makeProgress},   {ControlKind::Tree, &makeTree},
};

// Posts EN_SETFOCUS / EN_KILLFOCUS as an edit gains and loses the keyboard focus.
class FocusNotifier final : public QObject {
public:
  FocusNotifier(QObject* owner, int32_t handle) : QObject(owner), handle_(handle) {}
  // Returning false lets the edit still handle its focus events after the notice is posted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) postNotification(handle_, EN_SETFOCUS);
    else if (event->type() == QEvent::FocusOut) postNotification(handle_, EN_KILLFOCUS);
    return false;
  }

private:
  int32_t handle_;
};

}  // namespace

QWidget* makeControlWidget(ControlKind kind, uint32_t style, uint32_t exStyle, QWidget* parent) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return row.make(style, exStyle, parent);
  return nullptr;
}

// The Enter-key filter goes on every control; each kind then gets its own notifications, and kinds
// with no case here get none more.
void wireControl(ControlKind kind, uint32_t style, QWidget* widget, int32_t handle) {
  widget->installEventFilter(EnterKeyFilter::instance());
  switch (kind) {
    case ControlKind::Button:
      if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [handle]() { postNotification(handle, BN_CLICKED); });
      break;
    case ControlKind::Edit:
      widget->installEventFilter(new FocusNotifier(widget, handle));
      break;
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: {
      // Without LBS_NOTIFY a list posts neither selection nor double-click notices.
      if ((style & LBS_NOTIFY) == 0) break;
      // The static cast relies on both list kinds being made by makeList.
      auto* list = static_cast<QListWidget*>(widget);
      QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list, handle]() {
        // Selection changes made under a QuietScope are skipped; double clicks come only from the
        // user and are always posted.
        if (!QuietScope::isQuiet(list)) postNotification(handle, LBN_SELCHANGE);
      });
      QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                       [handle]() { postNotification(handle, LBN_DBLCLK); });
      break;
    }
    case ControlKind::ComboBox:
      // An editable combo box's keys go to its line edit, so that edit needs the Enter-key filter
      // as well.
      if (auto* line = static_cast<QComboBox*>(widget)->lineEdit())
        line->installEventFilter(EnterKeyFilter::instance());
      break;
    default: break;
  }
}

// The earlier quiet state is saved so that nested scopes restore it: an inner scope ending under
// an outer one leaves the widget quiet.
QuietScope::QuietScope(QWidget* widget)
    : widget_(widget), was_(widget->property("yub.quiet").toBool()) {
  widget_->setProperty("yub.quiet", true);
}

QuietScope::~QuietScope() { widget_->setProperty("yub.quiet", was_); }

bool QuietScope::isQuiet(const QWidget* widget) { return widget->property("yub.quiet").toBool(); }

}  // namespace gui::detail
