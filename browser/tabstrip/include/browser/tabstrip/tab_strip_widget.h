// The tab strip as a Qt widget: a thin skin over TabStripModel that paints through the
// drawing layer into one image and copies it in one step (no erase, no flicker), and turns
// mouse input, leaving, timers, sizes and tool-tip requests into calls on the model.
#pragma once
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string_view>

#include "gui/font.h"
#include "objmodel/abi.h"
#include "browser/tabstrip/close_icons.h"
#include "browser/tabstrip/look_brick.h"
#include "browser/tabstrip/strip_model.h"
#include "browser/tabstrip/theme_faces.h"

namespace tabstrip {

class TabStripWidget final : public QWidget, private StripWindow {
  Q_OBJECT
 public:
  // runtime: where the look brick is made and driven; null skips the look (plain background).
  TabStripWidget(QWidget* parent, int controlId, TabStripOwner* owner, YUB_IEntry* runtime,
                 uint32_t style = kBrowserStyle);
  ~TabStripWidget() override;

  TabStripModel& model() { return model_; }
  const TabStripModel& model() const { return model_; }

  void loadLook(std::string_view path);
  // Both fonts from the description (bold: weight 700); with redraw, layout (fit) and repaint.
  void setControlFont(const gui::FontDesc& font, bool redraw);
  // The cursors shown while a tab is dragged; tabs can be dragged once they are set.
  void setDragCursors(const QCursor& move, const QCursor& copy);
  bool isOverCloseIcon() const { return model_.isOverCloseIcon(); }

  // Replaces the clock and the Ctrl-key query (tests drive time and keys themselves).
  void setClock(std::function<int64_t()> nowMs);
  void setCtrlQuery(std::function<bool()> ctrlDown);

  // The timer handler, as the strip's timers call it.
  void timerFired(int id) { model_.timer(id); }
  bool timerActive(int id) const;

  // The default font description: "Microsoft Sans Serif", 12 pixels, normal weight.
  static gui::FontDesc defaultFont();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  bool event(QEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void startTimer(int id, int ms) override;
  void stopTimer(int id) override;
  void setCapture(bool) override {}  // Qt grabs the mouse implicitly while a button is held
  void repaint() override { update(); }
  void showMoveCursor(bool on) override;
  QTimer& timerOf(int id) { return id == TabStripModel::kTimerRepeat ? repeat_ : drag_; }

  TabStripModel model_;
  gui::FontDesc normalFont_, boldFont_;
  std::unique_ptr<ScadaLookBrick> look_;
  StripFaces faces_;
  QCursor moveCursor_, copyCursor_;
  QTimer repeat_, drag_;
  std::function<int64_t()> clock_;
  std::function<bool()> ctrl_;
};

}  // namespace tabstrip
