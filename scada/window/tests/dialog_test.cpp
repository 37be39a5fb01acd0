// The modal page dialog with real widgets (offscreen): how it ends, what reaches the page and
// comes back, and how it sizes itself and its page window to the page's defaults.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "gui/control.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/dlg_scada.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;

// The root with its default size and one red brick covering that whole area.
std::string sizedPage(int width, int height, const std::string& script = "") {
  return pageText(script, "%\t$$I\n[type]\tbrick_combination\n(defaultWidth)\t" +
                              std::to_string(width) + "\n(defaultHeight)\t" +
                              std::to_string(height) + "\n%\t$$I.sons\n[]\t$red\n%\t$red\n"
                              "[type]\tbrick\n(x)\t0\n(y)\t0\n(width)\t" + std::to_string(width) +
                              "\n(height)\t" + std::to_string(height) + "\n[bgn.color]\tRed");
}

// Runs `act` on the dialog once it is up; a guard closes a dialog the act left open, so a
// failing test ends instead of waiting. The guard goes with that dialog, so it never
// closes a later test's.
void whileUp(const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    QTimer::singleShot(5000, dialog, [dialog] { dialog->close(); });
    act(dialog);
  });
}

QSize clientOf(QWidget* dialog) { return dialog->size(); }

QWidget* pageWidgetOf(QWidget* dialog) {
  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (gui::Window(gui::windowHandleOf(child)).id() == dlgScada::kPageId) return child;
  return nullptr;
}

TEST(ModalDialog, CloseBoxAndEscapeAnswerCancelAndLeaveTheObjectAlone) {
  yubtest::TempFolder folder;
  folder.write("p.sca", sizedPage(200, 100));
  struct Case {
    const char* name;
    std::function<void(QWidget*)> end;
  } cases[] = {
      {"close box", [](QWidget* d) { d->close(); }},
      {"escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X object = newObject(), a(5), b("kept");
    YUB_X keyA("$a"), keyB("b");
    call(object.getObject(), "set", nullptr, {&keyA, &a});
    call(object.getObject(), "set", nullptr, {&keyB, &b});
    QString title;
    whileUp([&](QWidget* d) {
      title = d->windowTitle();
      c.end(d);
    });
    EXPECT_EQ(scada::doModal(folder.sys("p.sca"), object.getObject()), 0);
    EXPECT_EQ(title, "Dlg Scada");
    YUB_X size;
    call(object.getObject(), "getSize", &size);
    EXPECT_EQ(intOf(size), 2);
    EXPECT_EQ(memberInt(object, "$a"), 5);
    EXPECT_EQ(memberText(object, "b"), "kept");
  }
}

TEST(ModalDialog, EnterInAnEditDoesNotEndIt) {
  dlgScada dialog;
  bool stillUp = false;
  whileUp([&](QWidget* d) {
    gui::Control edit = gui::Control::create(gui::ControlKind::Edit,
                                             gui::win::WS_CHILD | gui::win::WS_VISIBLE, 0, 7,
                                             gui::windowHandleOf(d), {10, 10, 100, 24});
    QWidget* widget = gui::qtWidget(edit.handle());
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Enter);
    QApplication::processEvents();
    stillUp = d->isVisible() && QApplication::activeModalWidget() == d;
    d->close();
  });
  EXPECT_EQ(dialog.runModal(), dlgScada::kCancel);
  EXPECT_TRUE(stillUp);
}

TEST(ModalDialog, OkFromThePageCopiesItsExternVariablesBack) {
  yubtest::TempFolder folder;
  folder.write("p.sca", sizedPage(200, 100, "$x = 1;"));
  dlgScada dialog;
  dialog.pagePath = folder.sys("p.sca");
  whileUp([&](QWidget*) {
    dialog.page()->runScriptText("$$dlgOutput = 7; $$scadaWndParent->onOK();");
  });
  EXPECT_EQ(dialog.runModal(), dlgScada::kOk);
  YUB_X output;
  ASSERT_TRUE(dialog.page()->getContextEntry("$$dlgOutput", &output));
  EXPECT_EQ(intOf(output), 7);
}

TEST(ModalDialog, ThePageCannotDeleteTheWindowTheDialogHolds) {
  // The page window is the dialog's own: its page's "delete" of it is refused, and the
  // dialog ends it with itself.
  yubtest::TempFolder folder;
  folder.write("p.sca", sizedPage(200, 100));
  dlgScada dialog;
  dialog.pagePath = folder.sys("p.sca");
  whileUp([&](QWidget*) {
    dialog.page()->runScriptText(
        "$$dlgOutput = isNone($$scadaWnd->delete()); $$scadaWndParent->onOK();");
  });
  EXPECT_EQ(dialog.runModal(), dlgScada::kOk);
  ASSERT_FALSE(dialog.page()->stopped());
  YUB_X output;
  ASSERT_TRUE(dialog.page()->getContextEntry("$$dlgOutput", &output));
  EXPECT_EQ(intOf(output), 1);
}

TEST(ModalDialog, SizesItselfAndItsPageToThePageDefaults) {
  yubtest::TempFolder folder;
  struct Case {
    const char* name;
    int width, height;  // the page's defaults; 0 x 0: an empty path
    QSize client;
  } cases[] = {
      {"empty path", 0, 0, {899, 492}},
      {"same width", 899, 700, {899, 492}},
      {"same height", 1200, 492, {899, 492}},
      {"both differ", 1001, 600, {1001, 600}},
      {"smaller, odd", 500, 301, {501, 302}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlgScada dialog;
    if (c.width != 0) {
      folder.write("p.sca", sizedPage(c.width, c.height, "$$scadaWnd->set(\"onLoad\", \"$$scadaWnd->set('$loaded', 1);\");"));
      dialog.pagePath = folder.sys("p.sca");
    }
    QSize client, pageSize;
    QImage shot;
    whileUp([&](QWidget* d) {
      client = clientOf(d);
      QWidget* page = pageWidgetOf(d);
      if (page != nullptr) pageSize = page->size();
      shot = d->grab().toImage();
      d->close();
    });
    EXPECT_EQ(dialog.runModal(), dlgScada::kCancel);
    EXPECT_EQ(client, c.client);
    EXPECT_EQ(pageSize, c.client);
    YUB_X loaded;
    EXPECT_EQ(dialog.page()->getContextEntry("$loaded", &loaded), c.width != 0);
    if (std::string(c.name) == "both differ") {
      shot.save(yubtest::reviewPath("dlg_scada_grown.png").c_str());
      // The page covers the whole grown client area, its far corner painted too.
      EXPECT_EQ(QColor(shot.pixel(c.client.width() - 3, c.client.height() - 3)), QColor(Qt::red));
    }
  }
}

}  // namespace
