// What the window layer keeps for every window it hands out a handle for: the handle, the
// control id, the style words and, for controls, the kind. The record is a child object of
// the widget, so it dies with it and its handle dies first.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gui/control.h"
#include "gui/window.h"

class QWidget;

namespace gui::detail {

class WindowRecord final : public QObject {
  Q_OBJECT
public:
  // Registers `widget` under a new window handle and attaches its record. 0 when the
  // registry has no id left.
  static int32_t attach(QWidget* widget, int id, uint32_t style, uint32_t exStyle,
                        std::optional<ControlKind> kind);
  // The record of a widget; null for widgets the layer did not make (a control's parts).
  static WindowRecord* of(const QWidget* widget);
  // The widget behind a live window handle; null otherwise. GUI thread only.
  static QWidget* widgetOf(int32_t handle);
  static WindowRecord* recordOf(int32_t handle);
  // The nearest widget at or above `widget` that has a record.
  static WindowRecord* owning(const QWidget* widget);

  ~WindowRecord() override;

  // Forgets the handle now (the widget is about to go).
  void release();

  QWidget* widget() const;

  // True when a live direct child window has the id.
  bool hasChildWithId(int childId) const;
  // The first id counting up from `from` that no live direct child window has.
  int firstFreeChildId(int from);

  int32_t handle = 0;
  int id = 0;
  uint32_t style = 0;    // WS_VISIBLE and WS_DISABLED are read from the widget instead
  uint32_t exStyle = 0;
  std::optional<ControlKind> kind;
  WindowEvents* events = nullptr;  // windows made by Window::create
  QString text;                    // the window text of kinds without a text of their own
  int dropHeight = 0;              // combo boxes: the box height, list included

private:
  explicit WindowRecord(QWidget* widget);

  // The ids of the live direct child windows, each with the number of children holding it,
  // kept as children come (attach) and go (release), so that finding a free id costs no walk
  // over the children. A page of controls asks once per control. A window is counted with the
  // parent it was made under: one a host later hands to another Qt parent (a scroll area's)
  // stays counted there until it goes; control ids are asked of page windows, whose children
  // stay where they were made.
  std::unordered_map<int, int> childIds_;
  // For each `from` asked of firstFreeChildId: every id from `from` up to (not including) the
  // kept value was in use when it was last asked; a child going with an id in that range
  // lowers it. The next search starts there instead of at `from`.
  std::map<int, int> allUsedBelow_;
  QPointer<WindowRecord> parentRecord_;  // the record of the parent window, when it has one
  bool counted_ = false;                 // the id is counted in the parent's childIds_

  void childCame(int childId);
  void childWent(int childId);
};

// Which widgets are inside a paint event now. An application event filter, installed with
// the first window record (before any window of the layer can be painted), notes each widget a
// paint event reaches; Qt marks a widget (WA_WState_InPaintEvent) for exactly as long as its
// paint event is delivered, so the noted widgets still marked are the ones being painted (a
// paint nested in another, such as a grab made from a paint, adds one). GUI thread only.
class PaintWatch final : public QObject {
  Q_OBJECT
public:
  static void install();
  // The widgets inside a paint event now, innermost last.
  static std::vector<QWidget*> painting();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  static PaintWatch* instance();
  std::vector<QPointer<QWidget>> noted_;  // pruned of those done as each new paint comes
};

}  // namespace gui::detail
