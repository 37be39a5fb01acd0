// A strip model with a fake clock, a Ctrl key the test holds, a window that records timers,
// capture and repaints, and an owner that records notifications.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "browser/tabstrip/strip_model.h"

namespace tabstrip_test {

using namespace tabstrip;

// Every byte of text is this wide, so layouts are exact.
inline constexpr int kCharWidth = 6;

struct FakeWindow final : StripWindow {
  std::map<int, int> timers;  // running timers: id -> interval
  bool captured = false;
  bool moveCursor = false;
  int repaints = 0;
  void startTimer(int id, int ms) override { timers[id] = ms; }
  void stopTimer(int id) override { timers.erase(id); }
  void setCapture(bool on) override { captured = on; }
  void repaint() override { ++repaints; }
  void showMoveCursor(bool on) override { moveCursor = on; }
};

struct RecordingOwner final : TabStripOwner {
  std::vector<TabNotification> notes;
  std::function<void(const TabNotification&)> onNote;
  void onTabNotify(const TabNotification& note) override {
    notes.push_back(note);
    if (onNote) onNote(note);
  }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& n : notes) out.push_back(n.code);
    return out;
  }
};

struct Strip {
  int64_t now = 0;
  bool ctrl = false;
  FakeWindow window;
  RecordingOwner owner;
  TabStripModel model;

  explicit Strip(int width = 400, int height = 25, uint32_t style = kBrowserStyle)
      : model(StripEnv{[](std::string_view t) { return int(t.size()) * kCharWidth; },
                       [this] { return now; }, [this] { return ctrl; }},
              style) {
    model.attach(&window, &owner);
    model.setClientSize(width, height);
  }
  // n tabs named "tab 0" ... padded to `bytes` bytes.
  void addTabs(int n, std::size_t bytes = 12) {
    for (int i = 0; i < n; ++i) {
      std::string text = "tab " + std::to_string(i);
      text.resize(bytes, '.');
      model.insertItem(model.count(), text);
    }
  }
  std::string order() const {
    std::string out;
    for (const auto& item : model.items()) out += item.text.substr(0, 1);
    return out;
  }
};

}  // namespace tabstrip_test
