// GUI-thread work from other threads: waited for, run in place on the GUI thread, posted
// for later, and given up when the waiting thread's stop request is set.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "gui/gui_thread.h"
#include "platform/thread_stop.h"
#include "window_fixture.h"

using namespace gui;

TEST(GuiThread, WorkFromAThreadRunsOnTheGuiThread) {
  QThread* guiThread = QThread::currentThread();
  std::atomic<bool> finished = false;
  QThread* ranOn = nullptr;
  GuiRun answer = GuiRun::Failed;
  std::thread worker([&] {
    answer = runOnGuiThread([&] { ranOn = QThread::currentThread(); });
    finished = true;
  });
  EXPECT_TRUE(guitest::waitFor([&] { return finished.load(); }));
  worker.join();
  EXPECT_EQ(answer, GuiRun::Done);
  EXPECT_EQ(ranOn, guiThread);
}

TEST(GuiThread, OnTheGuiThreadWorkRunsInPlaceAndThrowingFails) {
  bool ran = false;
  EXPECT_EQ(runOnGuiThread([&] { ran = true; }), GuiRun::Done);
  EXPECT_TRUE(ran);
  EXPECT_EQ(runOnGuiThread([] { throw std::runtime_error("no"); }), GuiRun::Failed);
}

TEST(GuiThread, PostedWorkRunsAfterTheCallerReturns) {
  int ran = 0;
  EXPECT_TRUE(postToGuiThread([&] { ++ran; }));
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(guitest::waitFor([&] { return ran == 1; }));
  EXPECT_FALSE(postToGuiThread(nullptr));
}

TEST(GuiThread, AStopRequestEndsTheWaitAndTheWorkNeverRuns) {
  // The GUI thread is busy (it does not run its event loop) while the worker waits.
  auto stop = std::make_shared<platform::ThreadStop>();
  std::atomic<bool> waiting = false, finished = false;
  std::atomic<bool> ran = false;
  GuiRun answer = GuiRun::Done;
  std::thread worker([&] {
    platform::ThreadStopScope scope(stop);
    waiting = true;
    answer = runOnGuiThread([&] { ran = true; });
    finished = true;
  });
  while (!waiting) std::this_thread::yield();
  stop->request();
  worker.join();  // returns within a wait step, though the GUI thread never served it
  EXPECT_TRUE(finished);
  EXPECT_EQ(answer, GuiRun::Stopped);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);

  // A stop request already set does not even queue the work.
  std::thread again([&] {
    platform::ThreadStopScope scope(stop);
    answer = runOnGuiThread([&] { ran = true; });
  });
  again.join();
  EXPECT_EQ(answer, GuiRun::Stopped);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

TEST(GuiThread, ControlsCanBeWorkedFromAThread) {
  guitest::PageFixture fixture;
  gui::Control edit;
  std::string read;
  std::atomic<bool> finished = false;
  std::thread worker([&] {
    edit = gui::Control::create(gui::ControlKind::Edit, gui::win::WS_VISIBLE, 0, 4000,
                                fixture.page.handle());
    edit.setText("from a thread");
    read = edit.text();
    finished = true;
  });
  EXPECT_TRUE(guitest::waitFor([&] { return finished.load(); }));
  worker.join();
  EXPECT_TRUE(edit.alive());
  EXPECT_EQ(read, "from a thread");
}
