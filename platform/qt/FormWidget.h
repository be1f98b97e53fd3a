// The Qt widget behind a TForm. Only platform sources include this header.
#pragma once

#include <QWidget>

class TForm;

namespace platform {

class FormWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FormWidget(TForm& form);

  // Thread-safe: asks the GUI thread to repaint the client area.
  void PostRepaint();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TForm& form_;
  // A click is the release of a press that began in the window; the release
  // that ends a double click is not one.
  bool click_armed_ = false;
};

}  // namespace platform
