// What the window layer keeps for every window it hands out a handle for: the handle, the
// control id, the style words and, for controls, the kind. The record is a child object of
// the widget, so it dies with it and its handle dies first.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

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
};

}  // namespace gui::detail
