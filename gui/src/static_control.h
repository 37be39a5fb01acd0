// The static control: a text (aligned, wrapped or not, with "&" prefixes unless
// SS_NOPREFIX, shortened with an ellipsis by the SS_ELLIPSISMASK field), or a filled
// rectangle, frame or etched line by the static type. Its background is transparent: the
// parent shows through around the text.
#pragma once
#include <QFrame>
#include <QString>
#include <cstdint>

namespace gui::detail {

class StaticControl final : public QFrame {
  Q_OBJECT
public:
  StaticControl(QWidget* parent, uint32_t style);
  QString text() const { return text_; }
  void setText(const QString& text);

  // The text as shown: "&x" shows x, "&&" shows "&" (unless SS_NOPREFIX).
  static QString shownText(const QString& text, uint32_t style);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  uint32_t style_;
  QString text_;
};

}  // namespace gui::detail
