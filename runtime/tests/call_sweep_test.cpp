// One sweep over the whole call table: every named call of the utility module (its text, file,
// workbook, number, object ... families), and every method of the objects of other families
// (the graphics objects, the pixel image at its largest, the bricks), the named calls and
// objects of the modules (data store, five-in-a-row, puzzle, market data), and the page
// window's (the window, its thread objects, the dialog, a brick of every kind on a loaded
// page, the SCADA module's names), enumerated from the tables themselves, is called with the largest inputs its arguments allow, under a stop: on
// the GUI thread with the slow-script question up (answered Stop), and in a worker thread whose
// stop is requested. Each call must answer, refuse, or reach its stop check within a bound; a
// call added to a table is swept without a new test.
//
// How a call is fed: the table says nothing of a call's arguments, so each call is tried with
// every shape of arguments (sweep_shapes.h) built from a small alphabet of hostile values: a
// text at the text limit, a sparse file of 2 GiB, a workbook that lists one sheet part many
// times, a large CSV, a folder of many files, a list that holds itself twice, a long list, a
// byte buffer and its length, the largest int ... A call refuses a shape whose kinds it does
// not take at once; the shapes it takes drive it as hard as a script could.
//
// What is never called: the calls that act on the machine beyond the process and its
// temporary folder, by the category of what they do (kSkipped). Each name skipped is written
// to the test's output with its category.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"
#include "platform/script_lock.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "gui/chooser.h"
#include "gui/menu.h"
#include "objmodel/module_protocol.h"
#include "objmodel/script_object.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/text_brick.h"
#include "scada/graphics/direct_img.h"
#include "scada/graphics/factories.h"
#include "scada/graphics/gdip_object.h"
#include "scada/bricks/combination.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/dlg_scada.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "gui/testing/fake_web_view.h"
#include "sweep_shapes.h"
#include "yubtest/current_folder.h"
#include "yubtest/runtime_host.h"
#include "yubtest/temp_folder.h"
#include "datastore_module.h"
#include "five_module.h"
#include "ktq_module.h"
#include "puzzle_module.h"
#include "scada_module.h"
#include "objmodel/table_module.h"

namespace runtime_test {
namespace {

using Clock = std::chrono::steady_clock;
using platform::ScriptWatch;

// The sanitizers run every loop of the libraries an order of magnitude slower: there the
// sweep feeds smaller texts and lists (it looks for memory faults under hostile inputs),
// and the release build, with the inputs at the limits, is where time tells.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// How much processor time a call may take on its thread, whether it answers or refuses from
// what it was given or returns from its stop check (the stop is up before it begins): the
// thread's own time, so that a loaded machine does not count. Generous: it catches calls
// whose work grows with their input without a check (seconds to minutes at the limits).
constexpr auto kWorkWithin = std::chrono::seconds(kSanitized ? 20 : 5);
// And how long it may take in all: a call that waits (for a lock, a pipe, another thread)
// without its stop check takes no processor time.
constexpr auto kAnswerWithin = std::chrono::seconds(60);
// A call still running after this is reported and the program ends: a call that never
// comes back would otherwise hold the whole run until its time-out.
constexpr auto kHung = std::chrono::seconds(180);

// ---- what is not called --------------------------------------------------------------------

// The categories of calls that act beyond the process and its temporary folder. A name is
// skipped only by being listed under what it does.
struct Category {
  const char* what;
  std::set<std::string> names;
};
const Category kSkipped[] = {
    {"starts programs or opens documents in them",
     {"Util::system", "Util::winExec", "Util::createProc", "Util::shellExecute",
      "Util::clearScreen"}},
    {"ends processes or sessions", {"Util::killProc", "Util::logoffLocalSession"}},
    {"waits for the user (keys, dialogs, message boxes)",
     {"Util::waitingForKey", "Util::getch", "Util::getche", "Util::gets", "Util::messageBox",
      "Util::alert", "Util::selectFile", "Util::selectColor", "SCADA::doModal"}},
    {"makes sound or speaks",
     {"Util::playMidiFile", "Util::closeCurrrentMidiDevice", "Util::playSoundFile",
      "Util::speak", "Util::pauseSpeak", "Util::resumeSpeak", "Util::endSpeak",
      "Util::waitingSpeakFinish"}},
    {"reaches the network beyond this machine",
     {"KTQ::getDefaultTTframeReceiver", "Util::domainToIp", "Util::enumNeighbours", "Util::downloadFile", "Util::downloadURL"}},
};

const char* skippedBecause(const std::string& name) {
  for (const Category& c : kSkipped)
    if (c.names.count(name)) return c.what;
  return nullptr;
}

// ---- the hostile values -----------------------------------------------------------------------

// The values of the alphabet (sweep_shapes.h), made once for the program: the big ones cost
// seconds to make, and every call reads them without changing them (a call that does change
// one, an operator assigning to its argument, gets it made again).
class Fixtures {
public:
  explicit Fixtures(const yubtest::TempFolder& dir) : dir_(dir) {}

  void make() {
    bigText_.reserve(kBigText);
    // Letters, GBK pairs (one with a trail byte that is "\\"), delimiters of every kind and
    // CR LF pairs: every splitter, searcher and converter finds work all along it.
    static const char kPiece[] = "ab,\x81\x5c \xd6\xd0\t\r\nZz";
    while (bigText_.size() + sizeof kPiece < kBigText) bigText_ += kPiece;
    bigText_.resize(kBigText, 'x');
    makeSparse("big.bin", int64_t{INT32_MAX});
    makeSparse("big.csv", int64_t{200} << 20);
    makeWorkbook("book.xlsx");
    for (int i = 0; i < 2000; ++i) dir_.write("many/f" + std::to_string(i) + ".txt", "x");
  }

  // Objects of other families, each the value of a kind letter of its own (sweep_shapes.h).
  void addObject(char kind, const YUB_X& object) { objects_[kind] = object; }

  // The value of a kind, made (again) when it is missing or was changed by a call.
  YUB_X* value(char kind) {
    if (auto found = objects_.find(kind); found != objects_.end()) return &found->second;
    Slot& slot = slots_[kind];
    if (!slot.value || !intact(kind, slot)) remake(kind, slot);
    return slot.value.get();
  }

  // Lets go of what the lists hold (the list that holds itself would outlive the kernel).
  void clear() {
    for (auto& [kind, slot] : slots_)
      if (slot.value && slot.value->isObject() && slot.value->getObject() != nullptr)
        objmodel::sendCall(slot.value->getObject(), "clear", nullptr);
    slots_.clear();
    objects_.clear();
  }

private:
  static constexpr std::size_t kBigText = (std::size_t{kSanitized ? 2 : 64} << 20) - 64;
  static constexpr int kLongList = kSanitized ? 1 << 13 : 1 << 18;

  struct Slot {
    std::unique_ptr<YUB_X> value;
    YUB_X keep;               // what owns the value's storage (the buffer's container)
    const void* identity = nullptr;
  };

  void makeSparse(const std::string& name, int64_t size) {
    const int fd = ::open(dir_.os(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }

  // A workbook whose workbook part lists one sheet part 64 times; the part inflates to
  // 16 MiB of empty rows, a kilobyte or two packed.
  void makeWorkbook(const std::string& name) {
    zipFile zip = zipOpen64(dir_.os(name).c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    auto add = [&](const char* part, const std::string& bytes) {
      zip_fileinfo info{};
      ASSERT_EQ(zipOpenNewFileInZip64(zip, part, &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, 9, 1),
                ZIP_OK);
      ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())),
                ZIP_OK);
      zipCloseFileInZip(zip);
    };
    std::string sheets;
    for (int i = 0; i < 64; ++i)
      sheets += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i + 1) +
                "\" r:id=\"rId1\"/>";
    add("xl/workbook.xml",
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets>" + sheets + "</sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    std::string rows = "<worksheet><sheetData>";
    while (rows.size() < (std::size_t{16} << 20)) rows += "<row/>";
    add("xl/worksheets/sheet1.xml", rows + "</sheetData></worksheet>");
    zipClose(zip, nullptr);
  }

  bool intact(char kind, const Slot& slot) const {
    const YUB_X& v = *slot.value;
    switch (kind) {
      case 'N': return v.isInt() && intOf(v) == INT32_MAX;
      case 'n': return v.isInt() && intOf(v) == kBuffer;
      case 'R': return v.isReal();
      case 'L':
      case 'B': return v.isObject() && v.getObject() == slot.identity;
      case 'P': return v.isData() && v.getData() == slot.identity;
      default: return v.isString() && v.getCStr() == slot.identity;
    }
  }

  void remake(char kind, Slot& slot) {
    if (slot.value && slot.value->isObject() && slot.value->getObject() != nullptr &&
        (kind == 'L'))
      objmodel::sendCall(slot.value->getObject(), "clear", nullptr);
    slot.value = std::make_unique<YUB_X>();
    slot.keep = YUB_X();
    YUB_X& v = *slot.value;
    switch (kind) {
      case 'T': v.setString(bigText_); break;
      case 't': v.setString(","); break;
      case 'F': v.setString(dir_.sys("big.bin")); break;
      case 'W': v.setString(dir_.sys("book.xlsx")); break;
      case 'C': v.setString(dir_.sys("big.csv")); break;
      case 'D': v.setString(dir_.sys("many")); break;
      case 'O': v.setString(dir_.sys("out/made.bin")); break;
      case 'N': v.setInt(INT32_MAX); break;
      case 'n': v.setInt(kBuffer); break;
      case 'R': v.setReal(1e300); break;
      case 'L': {  // a list that holds itself twice
        objmodel::sendUtil_newObject(&v);
        YUB_X self;
        self.setObject(v.getObject());
        objmodel::sendCall(v.getObject(), "add", nullptr, {&self});
        objmodel::sendCall(v.getObject(), "add", nullptr, {&self});
        break;
      }
      case 'B': {  // a long list of short texts
        objmodel::sendUtil_newObject(&v);
        YUB_X piece("ab,cd");
        for (int i = 0; i < kLongList; ++i)
          objmodel::sendCall(v.getObject(), "add", nullptr, {&piece});
        break;
      }
      case 'P': {  // the pointer of a byte buffer of 64 MiB
        objmodel::sendUtil_newObject(&slot.keep);
        YUB_X size(kBuffer), made;
        objmodel::sendCall(slot.keep.getObject(), "newByteBuffer", &made, {&size});
        objmodel::sendCall(slot.keep.getObject(), "getByteBufferPtr", &v);
        break;
      }
    }
    slot.identity = v.isObject() ? static_cast<const void*>(v.getObject())
                    : v.isData() ? v.getData()
                    : v.isString() ? static_cast<const void*>(v.getCStr())
                                   : nullptr;
  }

  static constexpr int32_t kBuffer = 64 << 20;
  const yubtest::TempFolder& dir_;
  std::string bigText_;
  std::map<char, Slot> slots_;
  std::map<char, YUB_X> objects_;
};

// ---- one call under a stop ------------------------------------------------------------------------

// The calling thread's processor time so far.
std::chrono::milliseconds threadTime() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::milliseconds(int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000);
}

struct Outcome {
  std::chrono::milliseconds took{0};
  std::chrono::milliseconds worked{0};  // the thread's processor time
  bool asked = false;  // the call reached a stop check (the question was put there)
};

// The question of the GUI thread: always Stop, and noted.
std::atomic<int> gQuestions{0};
ScriptWatch::Answer answerStop(const std::string&) {
  ++gQuestions;
  return ScriptWatch::Answer::Stop;
}

// What the running script's asker does in a native wait or long work: puts the question.
void askAboutTheCall(void* owner) noexcept { ScriptWatch::instance().ask(owner, "sweep"); }

// Calls a handler by name with the arguments, a fresh result wanted.
uint8_t callByName(YUB_IEntry* target, const std::string& name, const std::vector<YUB_X*>& args) {
  YUB_X result;
  YUB_CallRecord record{};
  record.name = name.c_str();
  record.result = &result;
  record.argc = static_cast<uint16_t>(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = args[i];
  return target->entry(&record);
}

// On this (the watched, GUI) thread, as a script's run holding the script lock: the
// question is already up when the call begins, so the call's first stop check puts it
// and is answered Stop.
Outcome onTheGuiThread(const std::function<void()>& call) {
  static int owner;
  platform::ScriptLock::instance().lock();
  ScriptWatch::instance().enterRun();
  const int before = gQuestions;
  Outcome out;
  {
    platform::SlowRunAskerScope asker(&askAboutTheCall, &owner);
    platform::currentThreadStop()->requestAsk();
    const Clock::time_point start = Clock::now();
    const std::chrono::milliseconds cpu = threadTime();
    call();
    out.worked = threadTime() - cpu;
    out.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  }
  out.asked = gQuestions != before;
  ScriptWatch::instance().leaveRun();
  platform::currentThreadStop()->takeAsk();
  platform::ScriptLock::instance().unlock();
  return out;
}

// A worker thread that runs one call at a time, each under a stop of its own: one thread for
// the whole sweep, since starting a thread per call costs more than most calls under the
// sanitizers.
class Worker {
public:
  Worker() : thread_([this] { serve(); }) {}
  ~Worker() {
    {
      std::lock_guard<std::mutex> hold(guard_);
      ending_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  void run(const std::function<void()>& job) {
    std::unique_lock<std::mutex> hold(guard_);
    job_ = &job;
    changed_.notify_all();
    changed_.wait(hold, [this] { return job_ == nullptr; });
  }

private:
  void serve() {
    std::unique_lock<std::mutex> hold(guard_);
    for (;;) {
      changed_.wait(hold, [this] { return ending_ || job_ != nullptr; });
      if (job_ == nullptr) return;
      const std::function<void()>* job = job_;
      hold.unlock();
      (*job)();
      hold.lock();
      job_ = nullptr;
      changed_.notify_all();
    }
  }
  std::mutex guard_;
  std::condition_variable changed_;
  const std::function<void()>* job_ = nullptr;
  bool ending_ = false;
  std::thread thread_;
};

// In the worker thread holding the script lock, its stop (a new one for each call)
// requested as the call begins.
Outcome inAWorker(Worker& worker, const std::function<void()>& call) {
  Outcome out;
  worker.run([&] {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    platform::ScriptLock::instance().lock();
    stop->request();
    const Clock::time_point start = Clock::now();
    const std::chrono::milliseconds cpu = threadTime();
    call();
    out.worked = threadTime() - cpu;
    out.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    platform::ScriptLock::instance().unlock();
  });
  return out;
}

// Ends the program when one call runs past kHung, naming it (on standard error, which the
// sweep leaves alone).
class HangGuard {
public:
  HangGuard()
      : thread_([this] {
          std::unique_lock<std::mutex> hold(guard_);
          while (!done_) {
            if (running_ && Clock::now() - since_ > kHung) {
              std::fprintf(stderr, "sweep: %s did not come back within %lld s\n", what_.c_str(),
                           static_cast<long long>(kHung.count()));
              std::fflush(stderr);
              std::_Exit(1);
            }
            changed_.wait_for(hold, std::chrono::seconds(1));
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> hold(guard_);
      done_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }
  void begin(const std::string& what) {
    std::lock_guard<std::mutex> hold(guard_);
    what_ = what;
    since_ = Clock::now();
    running_ = true;
  }
  void end() {
    std::lock_guard<std::mutex> hold(guard_);
    running_ = false;
  }

private:
  std::mutex guard_;
  std::condition_variable changed_;
  std::string what_;
  Clock::time_point since_;
  bool running_ = false;
  bool done_ = false;
  std::thread thread_;
};

// Standard output goes to /dev/null while the calls run (the print services print texts of
// 64 MiB); what the test reports is written after it is back.
class QuietOutput {
public:
  QuietOutput() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
  }
  ~QuietOutput() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
  }

private:
  int saved_;
};

// Answers every menu, dialog and message box as a user dismissing it would, and keeps the
// length of the longest menu it was shown.
class DismissingChooser : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>& lines, gui::WindowPoint) override {
    longest = std::max(longest, lines.size());
    return 0;
  }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override {
    return 2;  // IDCANCEL
  }
  std::size_t longest = 0;
};

// ---- the sweep ------------------------------------------------------------------------------------

struct Swept {
  std::string call;   // "Util::trim"
  YUB_IEntry* target;  // what the call is sent to (the kernel, or an object)
  char kind = 0;       // or, without a target, the object the fixtures keep as this kind
  const std::vector<std::string>* shapes = nullptr;  // its own shapes (else the sweep's)
  std::string of = {};  // the class it is a method of, in what the sweep reports (or none)
};

// A method table's names, one per handler (aliases share their handler's code), in order.
std::vector<std::string> methodNames(const YUB_Container* table) {
  std::vector<std::string> names;
  std::set<YUB_Handler> seen;
  for (int32_t i = 0; i < table->unitCount(); ++i) {
    const std::string name = table->unitAt(i)->name.c_str();
    if (seen.insert(table->findMethod(name.c_str())).second) names.push_back(name);
  }
  return names;
}

std::size_t distinctHandlers(const YUB_Container* table) {
  std::set<YUB_Handler> handlers;
  for (int32_t i = 0; i < table->unitCount(); ++i)
    handlers.insert(table->findMethod(table->unitAt(i)->name.c_str()));
  return handlers.size();
}

// The table an object answers from when asked by the table query (objmodel::kTableQuery, a
// pointer no script can send); null for one that does not say.
const YUB_Container* queriedTable(YUB_IEntry* entry) {
  YUB_X table;
  YUB_CallRecord record{};
  record.name = objmodel::kTableQuery;
  record.result = &table;
  if (entry == nullptr || entry->entry(&record) != 1 || !table.isData()) return nullptr;
  return static_cast<const YUB_Container*>(table.getData());
}

// Per table read, by what it is of: the names the sweep reached (called, or skipped by name
// and said so) and the handlers the table holds.
using TableReach = std::map<std::string, std::pair<std::size_t, std::size_t>>;

// Every handler of every table was reached, and `reached` (the calls made of the tables and
// the names skipped) is as many as the tables' names.
void expectEveryHandlerReached(const TableReach& tables, std::size_t reached) {
  std::size_t total = 0;
  for (const auto& [what, counts] : tables) {
    EXPECT_EQ(counts.first, counts.second) << what;
    total += counts.first;
  }
  EXPECT_EQ(reached, total);
}

// The calls of every name of the tables of the objects made (`made`: what, object and kind
// of each), one name per handler: `call(made, name)` makes each, or answers nothing for a
// name it skips (having said so). A table's reach is noted in `tables`; an object whose table
// `tableOf` cannot read is written out.
template <class Made, class TableOf, class Call>
std::vector<Swept> tableCalls(const std::vector<Made>& made, TableOf tableOf, Call call,
                              TableReach& tables) {
  std::vector<Swept> calls;
  for (const Made& one : made) {
    const YUB_Container* table = tableOf(one.object.getObject());
    if (table == nullptr) {
      std::printf("sweep: the methods of %s have no table this test reads\n", one.what.c_str());
      continue;
    }
    const std::vector<std::string> names = methodNames(table);
    for (const std::string& name : names)
      if (std::optional<Swept> swept = call(one, name)) calls.push_back(std::move(*swept));
    tables[one.what] = {names.size(), distinctHandlers(table)};
  }
  return calls;
}

class CallSweep : public RuntimeHost {
protected:
  static void SetUpTestSuite() {
    platform::ensureThreadStop();
    ScriptWatch::instance().watchCallingThread(&answerStop, platform::kSlowScriptLimitFloor);
  }
  static void TearDownTestSuite() {
    ScriptWatch::instance().watchCallingThread(nullptr, std::chrono::hours(24));
  }

  void SetUp() override {
    RuntimeHost::SetUp();
    previousSink_ = platform::setDebugSink([](std::string_view) {});
    fixtures_.make();
  }
  void TearDown() override {
    fixtures_.clear();
    platform::setDebugSink(std::move(previousSink_));
    RuntimeHost::TearDown();
  }

  // Puts back what a call may have changed of the objects the calls are sent to (one ended by
  // its "delete", an image resized or emptied), so that every call meets them at their
  // largest.
  virtual void beforeEachCall() {}

  // Every call of the list with every shape, in both places; the failures named together.
  void sweep(const std::vector<Swept>& calls, bool gui,
             const std::vector<std::string>& shapes = sweep::shapes()) {
    std::vector<std::string> failures;
    // Menus, dialogs and message boxes a call puts up are dismissed at once, and a menu
    // must have been cut to what a menu shows before it got there.
    auto chooser = std::make_shared<DismissingChooser>();
    const std::shared_ptr<gui::Chooser> before = gui::setChooser(chooser);
    std::map<std::string, std::chrono::milliseconds> slowest;
    {
      HangGuard hang;
      QuietOutput quiet;
      Worker worker;
      yubtest::CurrentFolder here(dir_.os());
      for (const Swept& swept : calls) {
        for (const std::string& shape : swept.shapes != nullptr ? *swept.shapes : shapes) {
          beforeEachCall();
          std::vector<YUB_X*> args;
          std::vector<std::unique_ptr<YUB_X>> targets;  // each V its own fresh value
          for (char kind : shape) {
            if (kind == 'V') targets.push_back(std::make_unique<YUB_X>());
            args.push_back(kind == 'V' ? targets.back().get() : fixtures_.value(kind));
          }
          const std::string what =
              (swept.of.empty() ? swept.call : swept.of + "." + swept.call) + "(" + shape + ")";
          chooser->longest = 0;
          hang.begin(what);
          YUB_IEntry* target = swept.target;
          if (target == nullptr) {
            const YUB_X* object = fixtures_.value(swept.kind);
            target = object != nullptr && object->isObject() ? object->getObject() : nullptr;
          }
          if (target == nullptr) {
            failures.push_back(what + ": no object to send it to");
            continue;
          }
          auto call = [&] { callByName(target, swept.call, args); };
          const Outcome out = gui ? onTheGuiThread(call) : inAWorker(worker, call);
          hang.end();
          ::chdir(dir_.os().c_str());  // a call may have changed the current folder
          if (out.took > std::chrono::milliseconds(300) && std::getenv("YUB_SWEEP_LOG"))
            std::fprintf(stderr, "sweep: %s %lld ms (%lld ms working)%s\n", what.c_str(),
                         static_cast<long long>(out.took.count()),
                         static_cast<long long>(out.worked.count()), out.asked ? " (asked)" : "");
          if (chooser->longest > gui::kMostMenuLines)
            failures.push_back(what + " put up a menu of " + std::to_string(chooser->longest) +
                               " lines");
          std::chrono::milliseconds& most =
              slowest[swept.of.empty() ? swept.call : swept.of + "." + swept.call];
          most = std::max(most, out.took);
          if (out.worked > kWorkWithin || out.took > kAnswerWithin)
            failures.push_back(what + " worked " + std::to_string(out.worked.count()) + " ms in " +
                               std::to_string(out.took.count()) + " ms" +
                               (out.asked ? " after reaching its stop check" : " without a stop check"));
        }
      }
    }
    gui::setChooser(before);
    for (const auto& [call, took] : slowest)
      if (took > std::chrono::milliseconds(500))
        std::printf("sweep: %s at most %lld ms\n", call.c_str(), static_cast<long long>(took.count()));
    for (const auto& [name, why] : skipped_) std::printf("sweep: %s not called: %s\n", name.c_str(), why);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
  }

  // The utility table as "Util::enumAPIs" lists it: one name per handler (aliases share
  // their handler's code), the skipped ones written out with their category.
  std::vector<Swept> utilityCalls() {
    YUB_X listed;
    EXPECT_EQ(call("Util::enumAPIs", &listed), 1);
    std::vector<Swept> calls;
    std::set<YUB_Handler> seen;
    for (int32_t i = 0; i < sizeOf(listed); ++i) {
      YUB_X index(i), name, unit;
      objmodel::sendCall(listed.getObject(), "getPropName", &name, {&index});
      objmodel::sendCall(listed.getObject(), "get", &unit, {&index});
      const std::string text = textOf(name);
      if (skips(text)) continue;
      if (seen.insert(unit.getMethod()).second) calls.push_back({text, kernel});
    }
    return calls;
  }

  // Whether the sweep leaves `name` uncalled (skippedBecause), noting it with why.
  bool skips(const std::string& name) {
    const char* why = skippedBecause(name);
    if (why != nullptr) skipped_.emplace(name, why);
    return why != nullptr;
  }

  // The names not called, with why; written out after the sweep.
  std::map<std::string, const char*> skipped_;
  yubtest::ProgramTempFolder dir_{"app/bin"};
  Fixtures fixtures_{dir_};
  platform::DebugSink previousSink_;
};

// The table is swept in parts (every kParts-th call), so that the shares of the program run
// beside each other and a failure names a short list.
constexpr int kParts = 8;

// The calls of one part: every kParts-th, from the part's own place on.
std::vector<Swept> share(const std::vector<Swept>& all, int part) {
  std::vector<Swept> mine;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (static_cast<int>(i % kParts) == part) mine.push_back(all[i]);
  return mine;
}

// Each part in both places: GetParam() is the part.
class UtilityCalls : public CallSweep, public ::testing::WithParamInterface<int> {
protected:
  std::vector<Swept> part() { return share(utilityCalls(), GetParam()); }
};

TEST_P(UtilityCalls, OnTheGuiThread) { sweep(part(), true); }
TEST_P(UtilityCalls, InAWorker) { sweep(part(), false); }
INSTANTIATE_TEST_SUITE_P(Part, UtilityCalls, ::testing::Range(0, kParts));

// The other families: the "GDI::" factories through the SCADA module, and every method of
// every object the sweep can make, each class's own table read from an object of the class
// made here (through the libraries linked into this program, whose objects are the ones
// whose tables can be read): the graphics objects (one per factory), the pixel image at the
// largest size it rotates within, and the bricks. The objects are also kinds of the shapes,
// so that a method taking a text and a font, or an image and a brush, is driven with them.
class GraphicsCalls : public CallSweep, public ::testing::WithParamInterface<int> {
protected:
  // The side of the pixel image swept: a square whose turn by 45 degrees still fits the
  // image's pixel limit (5792 * sqrt(2) < 8192), so "rotate" makes the largest image it
  // can; a quarter of it under the sanitizers.
  static constexpr int32_t kImageSide = kSanitized ? 1448 : 5792;

  void SetUp() override {
    CallSweep::SetUp();
    ASSERT_GE(mount(YUB_SCADA_LIBRARY), 0);
    makeObjects();
  }
  void TearDown() override {
    made_.clear();
    CallSweep::TearDown();
  }

  struct Made {
    std::string what;                 // the factory, or the class
    std::function<YUB_X()> make;      // makes it (again)
    YUB_X object;
    char kind = 0;                    // its letter in the shapes
  };

  // One object per factory, from the first ordinary arguments it takes (an int 16, a text
  // "Sans", a real 1.0, in every order of up to four), the objects made before included;
  // then the bricks.
  void makeObjects() {
    for (const objmodel::NamedHandler& row : graphics::factoryRows()) {
      auto make = [handler = row.handler, name = std::string(row.name)] {
        return fromFactory(name.c_str(), handler);
      };
      add(row.name, make);
    }
    add("ScadaBrick", [] { return brick(new (std::nothrow) ScadaBrick()); });
    add("ScadaBrick_Text", [] { return brick(new (std::nothrow) ScadaBrick_Text()); });
    textShapes_ = shapes(true);
    plainShapes_ = shapes(false);
  }

  void add(const std::string& what, std::function<YUB_X()> make) {
    static const char kLetters[] = "0123456789!@#$%&*+-=";
    Made made{what, std::move(make), {}, 0};
    made.object = made.make();
    if (!made.object.isObject() || made.object.getObject() == nullptr) {
      std::printf("sweep: %s made no object from ordinary arguments\n", what.c_str());
      return;
    }
    made.kind = kLetters[made_.size()];
    largest(made.object);
    fixtures_.addObject(made.kind, made.object);
    objectKinds_ += made.kind;
    if (auto* gdip = dynamic_cast<GDIP_Object*>(
            static_cast<objmodel::ScriptObject*>(made.object.getObject()))) {
      drawingKinds_ += made.kind;
      // What a text is drawn or measured with, after the text and another object: the
      // release build pairs only these (at the text limit every shape with the big text
      // costs a second; the sanitized build pairs every drawing object).
      const std::string word = gdip->gdipClass().word;
      if (word.find("font") != std::string::npos || word.find("brush") != std::string::npos ||
          word.find("pen") != std::string::npos)
        drawnWithKinds_ += made.kind;
    }
    made_.push_back(std::move(made));
  }

  static YUB_X fromFactory(const char* name, YUB_Handler handler) {
    std::vector<YUB_X> ordinary = {YUB_X(16), YUB_X("Sans"), YUB_X(1.0)};
    YUB_X made;
    for (int count = 0; count <= 4 && !made.isObject(); ++count) {
      const std::size_t choices = ordinary.size();
      std::size_t combinations = 1;
      for (int i = 0; i < count; ++i) combinations *= choices;
      for (std::size_t c = 0; c < combinations && !made.isObject(); ++c) {
        YUB_CallRecord record{};
        record.name = name;
        record.result = &made;
        record.argc = static_cast<uint16_t>(count);
        for (int i = 0, rest = static_cast<int>(c); i < count; ++i, rest /= static_cast<int>(choices))
          record.argv[i] = &ordinary[static_cast<std::size_t>(rest) % choices];
        if (handler(nullptr, &record) != 1 || !made.isObject()) made = YUB_X();
      }
    }
    return made;
  }

  // A brick as the module's factory makes one: counted in the value, in the life-cycle list.
  static YUB_X brick(ScadaBrick* made) {
    YUB_X value;
    if (made == nullptr) return value;
    value.setObject(static_cast<YUB_IEntry*>(made));
    objmodel::sendRuntime_putObjIntoLC(&value);
    return value;
  }

  // A pixel image at the sweep's size, every pixel set (the colour operations pass over 0
  // pixels, "no pixel"): what the image methods work on.
  static void largest(const YUB_X& object) {
    OQ_DirectImg* image = OQ_DirectImg::fromEntry(object.getObject());
    if (image == nullptr) return;
    if (image->getWidth() == kImageSide && image->getHeight() == kImageSide) return;
    if (!image->allocate(kImageSide, kImageSide)) return;
    uint32_t* pixels = image->data();
    for (int64_t i = 0, n = image->pixelCount(); i < n; ++i)
      pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  }

  // The objects as every call must meet them: one a call ended (its "delete") made again,
  // the image at its size again.
  void beforeEachCall() override {
    for (Made& made : made_) {
      auto* object = static_cast<objmodel::ScriptObject*>(made.object.getObject());
      if (object != nullptr && !object->ended()) {
        largest(made.object);
        continue;
      }
      made.object = made.make();
      largest(made.object);
      fixtures_.addObject(made.kind, made.object);
    }
  }

  // The method table of an object of this program's libraries; null for one this test
  // cannot read.
  static const YUB_Container* tableOf(YUB_IEntry* entry) {
    auto* object = static_cast<objmodel::ScriptObject*>(entry);
    if (auto* gdip = dynamic_cast<GDIP_Object*>(object)) return gdip->gdipClass().table.get();
    if (OQ_DirectImg::fromEntry(entry) != nullptr) return OQ_DirectImg::methodTable();
    if (dynamic_cast<ScadaBrick*>(object) != nullptr) return &ScadaBrick::buildMethodTable();
    return nullptr;
  }

  // The factories by their full names, sent to the kernel.
  std::vector<Swept> factories() {
    std::vector<Swept> calls;
    for (const objmodel::NamedHandler& row : graphics::factoryRows()) calls.push_back({row.name, kernel});
    return calls;
  }

  // Every method of every object made, one name per handler of its class. Each is sent to
  // the object's current value (beforeEachCall may have made it again): the target is the
  // fixture's slot.
  std::vector<Swept> methods() {
    return tableCalls(made_, &tableOf, [this](const Made& made, const std::string& name) {
      // The drawing objects' methods take a text with other drawing objects; the image's
      // and the bricks' take numbers, lists and an object at most.
      const bool drawing = drawingKinds_.find(made.kind) != std::string::npos;
      return std::optional<Swept>(
          Swept{name, nullptr, made.kind, drawing ? &textShapes_ : &plainShapes_});
    }, sweptPerTable_);
  }

  std::vector<std::string> shapes(bool textFirst) const {
    return sweep::withObjects(objectKinds_, textFirst, kSanitized ? drawingKinds_ : drawnWithKinds_);
  }

  std::string objectKinds_;
  std::string drawingKinds_;    // of the GDI+ objects
  std::string drawnWithKinds_;  // of the fonts, brushes and pens among them
  std::vector<std::string> textShapes_, plainShapes_;  // shapes(true), shapes(false)
  std::vector<Made> made_;
  // Per object made: the names swept and the handlers its table holds.
  TableReach sweptPerTable_;
};

// What the sweep reaches is read from the tables: the names swept per object are as many as
// its table's handlers, and every object made has a table the sweep reads.
TEST_F(GraphicsCalls, EveryMethodOfEveryTableIsSwept) {
  const std::vector<Swept> all = methods();
  expectEveryHandlerReached(sweptPerTable_, all.size());
  for (const Made& made : made_)
    EXPECT_NE(tableOf(made.object.getObject()), nullptr) << made.what;
  for (const char* family : {"GDI::newDirectImage", "GDI::newFont", "ScadaBrick", "ScadaBrick_Text"})
    EXPECT_EQ(sweptPerTable_.count(family), 1u) << family;
  EXPECT_EQ(sweptPerTable_["GDI::newDirectImage"].first,
            static_cast<std::size_t>(OQ_DirectImg::methodTable()->unitCount()));
}

// An object of a class made for this test, whose table a name is added to: the sweep calls
// the added name with every shape, with no word of it in the test.
std::atomic<int> gAddedCalls{0};
uint8_t countAddedCall(YUB_IEntry*, YUB_CallRecord*) noexcept {
  ++gAddedCalls;
  return 0;
}
const YUB_Container* gainedTable() {
  static const objmodel::NamedHandler kRows[] = {{"addedLater", &countAddedCall}};
  static const objmodel::NameTable table(kRows);
  return table.get();
}
class Gained final : public objmodel::ScriptObject {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override {
    return objmodel::dispatchByName(this, gainedTable(), record);
  }

private:
  void endContent() noexcept override {}
  void destroy() noexcept override { delete this; }
};

TEST_F(GraphicsCalls, AMethodAddedToATableIsSweptWithEveryShape) {
  Gained object;
  std::vector<Swept> calls;
  for (const std::string& name : methodNames(gainedTable())) calls.push_back({name, &object});
  gAddedCalls = 0;
  sweep(calls, true, shapes(true));
  sweep(calls, false, shapes(true));
  EXPECT_EQ(gAddedCalls.load(), static_cast<int>(2 * shapes(true).size()));
}

TEST_F(GraphicsCalls, FactoriesOnTheGuiThread) { sweep(factories(), true, shapes(false)); }
TEST_F(GraphicsCalls, FactoriesInAWorker) { sweep(factories(), false, shapes(false)); }

class GraphicsMethods : public GraphicsCalls {
protected:
  std::vector<Swept> part() { return share(methods(), GetParam()); }
};

TEST_P(GraphicsMethods, OnTheGuiThread) { sweep(part(), true, shapes(true)); }
TEST_P(GraphicsMethods, InAWorker) { sweep(part(), false, shapes(true)); }
INSTANTIATE_TEST_SUITE_P(Part, GraphicsMethods, ::testing::Range(0, kParts));


// The modules of the program folder: their named calls ("DS::", "Five::", "HuaRongDao::",
// "KTQ::") sent to the kernel with each module's library mounted, and every method of the
// objects their factories make. The objects are made by the modules' code linked into this
// program (a mounted library's objects answer from its own copy of the tables), one per
// factory, and each one's table is read from the object itself (objmodel::kTableQuery): a
// class that dispatches by name is swept whatever it is, with no word of it here.
class ModuleCalls : public CallSweep {
protected:
  void SetUp() override {
    CallSweep::SetUp();
    for (const char* library :
         {YUB_DATA_STORE_LIBRARY, YUB_FIVE_LIBRARY, YUB_HUA_RONG_DAO_LIBRARY, YUB_KTQ_LIBRARY})
      ASSERT_GE(mount(library), 0) << library;
    makeObjects();
  }
  void TearDown() override {
    made_.clear();
    CallSweep::TearDown();
  }

  // A factory and the arguments it is made with: databases in memory, an ini file in the
  // temporary folder (the current folder while the sweep runs), an ODBC source that no
  // driver serves.
  struct Factory {
    objmodel::TableModule* module;
    const char* name;
    std::vector<YUB_X> args;
  };
  struct Made {
    std::string what;
    YUB_IEntry* module;
    std::vector<YUB_X> args;
    YUB_X object;
    char kind = 0;
  };

  std::vector<Factory> factoryList() {
    return {{&dataStore_, "DS::newIniObj", {YUB_X(dir_.sys("made.ini"))}},
            {&dataStore_, "DS::newSQLite3Obj", {YUB_X(":memory:")}},
            {&dataStore_, "DS::newStdDA3Obj", {YUB_X(":memory:")}},
            {&dataStore_, "DS::newOdbcObj", {YUB_X("DSN=no-such-source")}},
            {&five_, "Five::newJudge", {}},
            {&five_, "Five::newComputerPlayer", {}},
            {&ktq_, "KTQ::newTTframeReceiver", {}}};
  }

  static YUB_X make(YUB_IEntry* module, const std::string& name, std::vector<YUB_X>& args) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& arg : args) pointers.push_back(&arg);
    YUB_X made;
    YUB_CallRecord record{};
    record.name = name.c_str();
    record.result = &made;
    record.argc = static_cast<uint16_t>(pointers.size());
    for (std::size_t i = 0; i < pointers.size(); ++i) record.argv[i] = pointers[i];
    if (module->entry(&record) != 1 || !made.isObject()) return YUB_X();
    return made;
  }

  void makeObjects() {
    static const char kLetters[] = "0123456789!@#$%&*+-=";
    for (Factory& factory : factoryList()) {
      Made made{factory.name, factory.module, std::move(factory.args), {}, 0};
      made.object = make(made.module, made.what, made.args);
      if (!made.object.isObject() || made.object.getObject() == nullptr) {
        std::printf("sweep: %s made no object\n", made.what.c_str());
        continue;
      }
      made.kind = kLetters[made_.size()];
      fixtures_.addObject(made.kind, made.object);
      objectKinds_ += made.kind;
      made_.push_back(std::move(made));
    }
    shapes_ = sweep::withObjects(objectKinds_, true);
  }

  // An object a call ended (its "delete") made again.
  void beforeEachCall() override {
    for (Made& made : made_) {
      auto* object = dynamic_cast<objmodel::ScriptObject*>(made.object.getObject());
      if (object == nullptr || !object->ended()) continue;
      made.object = make(made.module, made.what, made.args);
      fixtures_.addObject(made.kind, made.object);
    }
  }


  // Every module's named calls, sent to the kernel; the skipped ones written out.
  std::vector<Swept> namedCalls() {
    std::vector<Swept> calls;
    for (objmodel::TableModule* module :
         std::initializer_list<objmodel::TableModule*>{&dataStore_, &five_, &puzzle_, &ktq_})
      for (const std::string& name : methodNames(module->table())) {
        if (name.find("::") == std::string::npos || name.starts_with("PhyModule::") ||
            name.starts_with("Runtime::"))
          continue;  // the frame rows every module answers for the kernel
        if (!skips(name)) calls.push_back({name, kernel});
      }
    return calls;
  }

  std::vector<Swept> methods() {
    return tableCalls(made_, &queriedTable, [this](const Made& made, const std::string& name) {
      return std::optional<Swept>(Swept{name, nullptr, made.kind, &shapes_});
    }, sweptPerTable_);
  }

  YUB_Module_DataStore dataStore_;
  YUB_Module_Five five_;
  YUB_Module_HuaRongDao puzzle_;
  YUB_Module_KTQ ktq_;
  std::string objectKinds_;
  std::vector<std::string> shapes_;
  std::vector<Made> made_;
  TableReach sweptPerTable_;
};

// Every object a factory made has a table the sweep reads (but the market-data receiver,
// which answers from a list of its own), and every handler of it is swept.
TEST_F(ModuleCalls, EveryMethodOfEveryTableIsSwept) {
  const std::vector<Swept> all = methods();
  expectEveryHandlerReached(sweptPerTable_, all.size());
  for (const char* family : {"DS::newIniObj", "DS::newSQLite3Obj", "DS::newStdDA3Obj",
                             "Five::newJudge", "Five::newComputerPlayer"})
    EXPECT_EQ(sweptPerTable_.count(family), 1u) << family;
  EXPECT_GE(namedCalls().size(), 20u);
}

class ModuleNamedCalls : public ModuleCalls, public ::testing::WithParamInterface<int> {
protected:
  std::vector<Swept> part() { return share(namedCalls(), GetParam()); }
};
TEST_P(ModuleNamedCalls, OnTheGuiThread) { sweep(part(), true, shapes_); }
TEST_P(ModuleNamedCalls, InAWorker) { sweep(part(), false, shapes_); }
INSTANTIATE_TEST_SUITE_P(Part, ModuleNamedCalls, ::testing::Range(0, kParts));

class ModuleMethods : public ModuleCalls, public ::testing::WithParamInterface<int> {
protected:
  std::vector<Swept> part() { return share(methods(), GetParam()); }
};
// The release build calls the modules' methods in the worker only: at the text limit the
// database objects' statements cost seconds a call in conversion alone (the same on either
// thread), and both halves would add a quarter of an hour to a two-core run. The sanitized
// build calls them on both threads with its smaller inputs.
TEST_P(ModuleMethods, OnTheGuiThread) {
  if (!kSanitized) GTEST_SKIP() << "the release build sweeps the modules' methods in a worker";
  sweep(part(), true, shapes_);
}
TEST_P(ModuleMethods, InAWorker) { sweep(part(), false, shapes_); }
INSTANTIATE_TEST_SUITE_P(Part, ModuleMethods, ::testing::Range(0, kParts));


// The page window's tables: the window as scripts reach it (its face, "$$scadaWnd"), the
// worker-thread objects it makes ("newThreadObj"), a dialog window, and a brick of every
// kind of the brick-kind table, all on one page loaded into a real page window (a widget on
// Qt's offscreen platform), so that the window kinds have their native controls. The kinds
// are read from the kind table itself (every type code whose name reads back as that code),
// and each object's table from the object (objmodel::kTableQuery): a kind or a method added
// is swept with no word of it here. A web view loads nothing (gui::testing::FakeWebView):
// the sweep is of the brick's methods, not of a browser's network.
class PageCalls : public CallSweep {
protected:
  void SetUp() override {
    CallSweep::SetUp();
    // The page's design text is read by the data store ("Util::loadLDLString").
    for (const char* library : {YUB_SCRIPT_ENGINE_LIBRARY, YUB_DATA_STORE_LIBRARY, YUB_SCADA_LIBRARY})
      ASSERT_GE(mount(library), 0) << library;
    dir_.write("inner.sca", pageOf(""));
    dir_.write("page.sca", pageOf(kindsLdl()));
    webViews_ = std::make_unique<gui::testing::FakeWebView::Installed>();
    parent_ = gui::Window::create(0, 0, {0, 0, 640, 480}, gui::win::WS_VISIBLE, nullptr);
    ASSERT_TRUE(makeWindow());
    for (const Kind& kind : kinds()) {
      Made made{kind.name, {}, static_cast<char>(0xA0 + made_.size())};
      made_.push_back(std::move(made));
    }
    made_.push_back({"CwndSCADA", {}, 'w'});
    made_.push_back({"CwndScadaThread", {}, 'h'});
    made_.push_back({"dlgScada", {}, 'd'});
    refresh();
    shapes_ = sweep::withObjects("whd", false);
  }
  void TearDown() override {
    for (Made& made : made_) made.object = YUB_X();
    made_.clear();
    fixtures_.clear();
    endWindow();
    if (YUB_IEntry* dialog = dialog_.getObject()) objmodel::sendCall(dialog, "delete", nullptr);
    dialog_ = YUB_X();
    parent_.destroy();
    webViews_.reset();
    CallSweep::TearDown();
  }

  struct Kind {
    int32_t code;
    std::string name;  // as the design text writes it
  };
  // Every kind of the brick-kind table: the type codes whose name reads back as the code
  // (an unknown code is named as the plain brick).
  static const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = [] {
      std::vector<Kind> out;
      for (int32_t code = 0; code <= 0xFFFF; ++code) {
        std::string name;
        ScadaBrick::typeNameOf(code, name);
        const bool known = code == kBrickPlain ? name == "brick"
                                               : ScadaBrick_Combination::typeCodeOfName(name) == code;
        if (known) out.push_back({code, name});
      }
      return out;
    }();
    return all;
  }
  static std::string brickName(int32_t code) { return "$k" + std::to_string(code); }

  // The root group's sons: one brick of every kind, side by side, a nested page showing a
  // page of its own.
  static std::string kindsLdl() {
    std::string sons, bricks;
    int i = 0;
    for (const Kind& kind : kinds()) {
      const std::string name = brickName(kind.code);
      sons += "[]\t" + name + "\n";
      bricks += "%\t" + name + "\n[type]\t" + kind.name + "\n(x)\t" + std::to_string(10 + (i % 6) * 100) +
                "\n(y)\t" + std::to_string(10 + (i / 6) * 100) + "\n(width)\t90\n(height)\t90\n";
      if (kind.code == kBrickScadaWnd) bricks += "(scadaFileName)\tinner.sca\n";
      ++i;
    }
    return sons + bricks;
  }
  static std::string pageOf(const std::string& sons) {
    return "\n#begin design scada\n<LDL>\n%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n" +
           sons + "\n</LDL>\n#end design scada\n";
  }

  CwndSCADA* window() const {
    auto* object = static_cast<objmodel::ScriptObject*>(window_.getObject());
    return static_cast<CwndSCADA*>(object);
  }

  // A page window, listed as a script's is (its "delete" ends it, its memory stays while
  // this value holds it), the page of every kind loaded.
  bool makeWindow() {
    auto* made = new CwndSCADA();
    window_.setObject(static_cast<objmodel::ScriptObject*>(made));
    objmodel::sendRuntime_putObjIntoLC(&window_);
    if (!made->createWnd(parent_.handle(), 100, gui::win::WS_CLIPCHILDREN | gui::win::WS_VISIBLE))
      return false;
    gui::Window(made->windowHandle()).move({0, 0, 640, 480});
    return made->loadPage(dir_.sys("page.sca").c_str(), nullptr);
  }
  void endWindow() {
    if (window_.getObject() != nullptr && !window()->ended())
      objmodel::sendCall(window()->scriptFace(), "delete", nullptr);
    window_ = YUB_X();
  }

  // The objects as every call must meet them: a window that a call ended made again, the
  // page loaded again when one of its bricks went (a "delete", a page loaded by a call), a
  // thread object or dialog that ended made again.
  void refresh() {
    if (window_.getObject() == nullptr || window()->ended()) {
      endWindow();
      makeWindow();
    }
    CwndSCADA* page = window();
    bool whole = true;
    for (const Kind& kind : kinds())
      if (page->rootGroup()->findByName(brickName(kind.code)) == nullptr) whole = false;
    if (!whole) page->loadPage(dir_.sys("page.sca").c_str(), nullptr);
    std::size_t i = 0;
    for (const Kind& kind : kinds()) {
      ScadaBrick* brick = page->rootGroup()->findByName(brickName(kind.code));
      YUB_IEntry* face = brick != nullptr ? brick->face() : nullptr;
      if (made_[i].object.getObject() != face) {
        made_[i].object = YUB_X();
        made_[i].object.setObject(face);
        fixtures_.addObject(made_[i].kind, made_[i].object);
      }
      ++i;
    }
    YUB_IEntry* windowFace = page->scriptFace();
    if (made_[i].object.getObject() != windowFace) {
      made_[i].object = YUB_X();
      made_[i].object.setObject(windowFace);
      fixtures_.addObject(made_[i].kind, made_[i].object);
    }
    ++i;
    if (endedOrNone(made_[i].object)) {
      made_[i].object = YUB_X();
      objmodel::sendCall(windowFace, "newThreadObj", &made_[i].object);
      fixtures_.addObject(made_[i].kind, made_[i].object);
    }
    ++i;
    if (endedOrNone(made_[i].object)) {
      auto* dialog = new dlgScada();
      made_[i].object = YUB_X();
      made_[i].object.setObject(static_cast<objmodel::ScriptObject*>(dialog));
      objmodel::sendRuntime_putObjIntoLC(&made_[i].object);
      dialog_ = made_[i].object;
      fixtures_.addObject(made_[i].kind, made_[i].object);
    }
    // An object given as an out value ("getCursorPos(w, R)" writes into its first
    // argument) is put back.
    for (const Made& made : made_) {
      const YUB_X* held = fixtures_.value(made.kind);
      if (!held->isObject() || held->getObject() != made.object.getObject())
        fixtures_.addObject(made.kind, made.object);
    }
  }
  static bool endedOrNone(const YUB_X& value) {
    auto* object = dynamic_cast<objmodel::ScriptObject*>(value.getObject());
    return object == nullptr || object->ended();
  }
  void beforeEachCall() override { refresh(); }


  // The module's own named calls ("SCADA::"; the "GDI::" factories are the graphics
  // part's), sent to the kernel; the skipped ones written out.
  std::vector<Swept> namedCalls() {
    std::vector<Swept> calls;
    for (const std::string& name : methodNames(&YUB_Module_SCADA::getCallTable())) {
      if (!name.starts_with("SCADA::")) continue;
      if (!skips(name)) calls.push_back({name, kernel});
    }
    return calls;
  }

  // Every method of every object made, one name per handler, sent to the object the
  // fixtures keep as its kind; the names that would wait for a user written out.
  std::vector<Swept> methods() {
    return tableCalls(made_, &queriedTable, [this](const Made& made, const std::string& name) {
      if (skips(made.what + "." + name)) return std::optional<Swept>();
      return std::optional<Swept>(Swept{name, nullptr, made.kind, &shapes_, made.what});
    }, sweptPerTable_);
  }

  struct Made {
    std::string what;  // the kind's design name, or the class
    YUB_X object;
    char kind = 0;     // its letter in the fixtures
  };
  std::unique_ptr<gui::testing::FakeWebView::Installed> webViews_;
  gui::Window parent_;
  YUB_X window_;
  YUB_X dialog_;
  std::vector<Made> made_;
  std::vector<std::string> shapes_;
  // Per table: the names swept or skipped by name, and the handlers it holds.
  TableReach sweptPerTable_;
};

// Every kind of the kind table has a brick on the page and a table the sweep reads, and so
// do the window, its thread object and the dialog; every handler of each is swept (or
// skipped by name, and said so).
TEST_F(PageCalls, EveryMethodOfEveryTableIsSwept) {
  const std::vector<Swept> all = methods();
  expectEveryHandlerReached(sweptPerTable_, all.size() + skipped_.size());
  for (const Made& made : made_) EXPECT_EQ(sweptPerTable_.count(made.what), 1u) << made.what;
  EXPECT_GE(kinds().size(), 20u);
  EXPECT_GE(namedCalls().size(), 6u);
  for (const auto& [what, counts] : sweptPerTable_)
    std::printf("sweep: %s %zu methods\n", what.c_str(), counts.first);
}

class PageMethods : public PageCalls, public ::testing::WithParamInterface<int> {
protected:
  std::vector<Swept> part() { return share(methods(), GetParam()); }
};
TEST_F(PageCalls, NamedCallsOnTheGuiThread) { sweep(namedCalls(), true, shapes_); }
TEST_F(PageCalls, NamedCallsInAWorker) { sweep(namedCalls(), false, shapes_); }

TEST_P(PageMethods, OnTheGuiThread) { sweep(part(), true, shapes_); }
TEST_P(PageMethods, InAWorker) { sweep(part(), false, shapes_); }
INSTANTIATE_TEST_SUITE_P(Part, PageMethods, ::testing::Range(0, kParts));

}  // namespace
}  // namespace runtime_test
