// One sweep over the whole call table: every named call of the utility module (its text, file,
// workbook, number, object ... families) and of the graphics objects, enumerated from the
// tables themselves, is called with the largest inputs its arguments allow, under a stop: on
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

#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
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
#include "scada/graphics/factories.h"
#include "scada/graphics/gdip_object.h"
#include "sweep_shapes.h"
#include "yubtest/current_folder.h"
#include "yubtest/runtime_host.h"
#include "yubtest/temp_folder.h"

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
      "Util::alert", "Util::selectFile", "Util::selectColor"}},
    {"makes sound or speaks",
     {"Util::playMidiFile", "Util::closeCurrrentMidiDevice", "Util::playSoundFile",
      "Util::speak", "Util::pauseSpeak", "Util::resumeSpeak", "Util::endSpeak",
      "Util::waitingSpeakFinish"}},
    {"reaches the network beyond this machine",
     {"Util::domainToIp", "Util::enumNeighbours", "Util::downloadFile", "Util::downloadURL"}},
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

// In a worker thread of its own holding the script lock, its stop requested as the call
// begins.
Outcome inAWorker(const std::function<void()>& call) {
  Outcome out;
  std::thread([&] {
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
  }).join();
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

// ---- the sweep ------------------------------------------------------------------------------------

struct Swept {
  std::string call;   // "Util::trim"
  YUB_IEntry* target;  // what the call is sent to (the kernel, or an object)
};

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

  // Every call of the list with every shape, in both places; the failures named together.
  void sweep(const std::vector<Swept>& calls, bool gui,
             const std::vector<std::string>& shapes = sweep::shapes()) {
    std::vector<std::string> failures;
    std::map<std::string, std::chrono::milliseconds> slowest;
    {
      HangGuard hang;
      QuietOutput quiet;
      yubtest::CurrentFolder here(dir_.os());
      for (const Swept& swept : calls) {
        for (const std::string& shape : shapes) {
          std::vector<YUB_X*> args;
          std::vector<std::unique_ptr<YUB_X>> targets;  // each V its own fresh value
          for (char kind : shape) {
            if (kind == 'V') targets.push_back(std::make_unique<YUB_X>());
            args.push_back(kind == 'V' ? targets.back().get() : fixtures_.value(kind));
          }
          const std::string what = swept.call + "(" + shape + ")";
          hang.begin(what);
          auto call = [&] { callByName(swept.target, swept.call, args); };
          const Outcome out = gui ? onTheGuiThread(call) : inAWorker(call);
          hang.end();
          ::chdir(dir_.os().c_str());  // a call may have changed the current folder
          if (out.took > std::chrono::milliseconds(300) && std::getenv("YUB_SWEEP_LOG"))
            std::fprintf(stderr, "sweep: %s %lld ms (%lld ms working)%s\n", what.c_str(),
                         static_cast<long long>(out.took.count()),
                         static_cast<long long>(out.worked.count()), out.asked ? " (asked)" : "");
          std::chrono::milliseconds& most = slowest[swept.call];
          most = std::max(most, out.took);
          if (out.worked > kWorkWithin || out.took > kAnswerWithin)
            failures.push_back(what + " worked " + std::to_string(out.worked.count()) + " ms in " +
                               std::to_string(out.took.count()) + " ms" +
                               (out.asked ? " after reaching its stop check" : " without a stop check"));
        }
      }
    }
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
      if (const char* why = skippedBecause(text)) {
        skipped_.emplace(text, why);
        continue;
      }
      if (seen.insert(unit.getMethod()).second) calls.push_back({text, kernel});
    }
    return calls;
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

// Each part in both places: GetParam() is the part.
class UtilityCalls : public CallSweep, public ::testing::WithParamInterface<int> {
protected:
  std::vector<Swept> part() {
    std::vector<Swept> all = utilityCalls(), mine;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (static_cast<int>(i % kParts) == GetParam()) mine.push_back(all[i]);
    return mine;
  }
};

TEST_P(UtilityCalls, OnTheGuiThread) { sweep(part(), true); }
TEST_P(UtilityCalls, InAWorker) { sweep(part(), false); }
INSTANTIATE_TEST_SUITE_P(Part, UtilityCalls, ::testing::Range(0, kParts));

// The graphics family: the "GDI::" factories through the SCADA module, and every method of
// every graphics object, each class's own table read from an object of the class made here
// (through the graphics library linked into this program, whose objects are the ones whose
// tables can be read). The objects are also kinds of the shapes, so that a method taking a
// text and a font, or an image and a brush, is driven with them.
class GraphicsCalls : public CallSweep, public ::testing::WithParamInterface<int> {
protected:
  void SetUp() override {
    CallSweep::SetUp();
    ASSERT_GE(mount(YUB_SCADA_LIBRARY), 0);
    makeObjects();
  }
  void TearDown() override {
    made_.clear();
    CallSweep::TearDown();
  }

  // One object per factory, from the first ordinary arguments it takes (an int 16, a text
  // "Sans", a real 1.0, in every order of up to four), the objects made before included.
  void makeObjects() {
    static const char kLetters[] = "0123456789!@#$%&";
    std::vector<YUB_X> ordinary = {YUB_X(16), YUB_X("Sans"), YUB_X(1.0)};
    std::size_t next = 0;
    for (const objmodel::NamedHandler& row : graphics::factoryRows()) {
      YUB_X made;
      for (int count = 0; count <= 4 && !made.isObject(); ++count) {
        const std::size_t choices = ordinary.size();
        std::size_t combinations = 1;
        for (int i = 0; i < count; ++i) combinations *= choices;
        for (std::size_t c = 0; c < combinations && !made.isObject(); ++c) {
          YUB_CallRecord record{};
          record.name = row.name;
          record.result = &made;
          record.argc = static_cast<uint16_t>(count);
          for (int i = 0, rest = static_cast<int>(c); i < count; ++i, rest /= static_cast<int>(choices))
            record.argv[i] = &ordinary[static_cast<std::size_t>(rest) % choices];
          if (row.handler(nullptr, &record) != 1 || !made.isObject()) made = YUB_X();
        }
      }
      if (!made.isObject() || made.getObject() == nullptr) {
        std::printf("sweep: %s made no object from ordinary arguments\n", row.name);
        continue;
      }
      const char kind = kLetters[next++];
      fixtures_.addObject(kind, made);
      objectKinds_ += kind;
      made_.push_back({row.name, made});
    }
  }

  // The factories by their full names, sent to the kernel.
  std::vector<Swept> factories() {
    std::vector<Swept> calls;
    for (const objmodel::NamedHandler& row : graphics::factoryRows()) calls.push_back({row.name, kernel});
    return calls;
  }

  // Every method of every graphics object made, one name per handler of its class.
  std::vector<Swept> methods() {
    std::vector<Swept> calls;
    for (const auto& [factory, object] : made_) {
      YUB_IEntry* entry = object.getObject();
      auto* gdip = dynamic_cast<GDIP_Object*>(static_cast<objmodel::ScriptObject*>(entry));
      if (gdip == nullptr) {
        std::printf("sweep: the methods of what %s makes have no table this test reads\n", factory.c_str());
        continue;
      }
      const YUB_Container* table = gdip->gdipClass().table.get();
      std::set<YUB_Handler> seen;
      for (int32_t i = 0; i < table->unitCount(); ++i) {
        const char* name = table->unitAt(i)->name.c_str();
        if (seen.insert(table->findMethod(name)).second) calls.push_back({name, entry});
      }
    }
    return calls;
  }

  std::vector<std::string> shapes(bool textFirst) const {
    return sweep::withObjects(objectKinds_, textFirst);
  }

  std::string objectKinds_;
  std::vector<std::pair<std::string, YUB_X>> made_;
};

TEST_F(GraphicsCalls, FactoriesOnTheGuiThread) { sweep(factories(), true, shapes(false)); }
TEST_F(GraphicsCalls, FactoriesInAWorker) { sweep(factories(), false, shapes(false)); }

class GraphicsMethods : public GraphicsCalls {
protected:
  std::vector<Swept> part() {
    std::vector<Swept> all = methods(), mine;
    for (std::size_t i = 0; i < all.size(); ++i)
      if (static_cast<int>(i % kParts) == GetParam()) mine.push_back(all[i]);
    return mine;
  }
};

TEST_P(GraphicsMethods, OnTheGuiThread) { sweep(part(), true, shapes(true)); }
TEST_P(GraphicsMethods, InAWorker) { sweep(part(), false, shapes(true)); }
INSTANTIATE_TEST_SUITE_P(Part, GraphicsMethods, ::testing::Range(0, kParts));

}  // namespace
}  // namespace runtime_test
