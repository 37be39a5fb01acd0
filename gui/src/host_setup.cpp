// The set-up every program makes for Qt before its application exists (see host_setup.h).
#include "gui/host_setup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/debug.h"
#include "platform/repeated_lines.h"

namespace gui {
namespace {

bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

std::string temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
}

// A folder Qt accepts as the runtime folder: a real folder (not a link), owned by this user,
// open to nobody else.
bool isPrivateFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

// "<tmp>/yub-runtime-<uid>", made with mode 0700 when missing. When that name is taken by
// something this user does not own (or a link) a fresh private folder is made beside it, so
// nothing another user prepared is ever trusted. Empty when neither can be made.
std::string privateRuntimeFolder() {
  const std::string folder = temporaryFolder() + "/yub-runtime-" + std::to_string(::geteuid());
  ::mkdir(folder.c_str(), 0700);  // fails harmlessly when it exists
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == ::geteuid() && (info.st_mode & 0777) != 0700)
    ::chmod(folder.c_str(), 0700);  // ours, but the umask or a user widened it
  if (isPrivateFolder(folder)) return folder;
  std::string pattern = folder + "-XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Whether a GPU can be reached: a DRM render node exists.
bool hasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// Whether `name` is an executable file in one of PATH's folders.
bool isOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders(path);
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    const std::string file = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (::access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// With no session bus named (DBUS_SESSION_BUS_ADDRESS), none at its standard place
// ("$XDG_RUNTIME_DIR/bus") and no dbus-launch to start one, the D-Bus library still forks the
// program to look for dbus-launch along PATH whenever Qt asks for the session bus (for the
// accessibility bridge and a global menu bar, while the first window is built). The bus is
// then named at its standard place, where nothing listens: the answer (no bus) is the same,
// found without the fork.
void nameTheAbsentSessionBus() {
  if (isSet("DBUS_SESSION_BUS_ADDRESS") || !isSet("XDG_RUNTIME_DIR")) return;
  const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
  struct stat info {};
  if (::lstat(socket.c_str(), &info) == 0 || isOnPath("dbus-launch")) return;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
}

void setDefault(const char* name, const char* value) {
  if (!isSet(name)) ::setenv(name, value, 1);
}

// Set when no GPU is there: the web engine then composes in software without shared GL
// contexts, and says twice at its first view that it found none, which is what was chosen.
bool webEngineInSoftware = false;

bool isWebEngineGlNote(QtMsgType type, const QString& message) {
  return webEngineInSoftware && type == QtWarningMsg &&
         (message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")) ||
          message.trimmed() == QLatin1String("No suitable graphics backend found"));
}

// The program whose application is being made (a WindowSystemStart lives), or null.
const char* g_startingProgram = nullptr;

// Qt ends a program whose window system cannot start with a fatal message (and abort): the
// program says so in one line, what the user chose and how to run without a display, and
// ends with status 1 instead. What the program wrote so far is kept.
[[noreturn]] void endWithoutWindowSystem() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const bool named = platform != nullptr && *platform != '\0';
  const bool shown = display != nullptr && *display != '\0';
  std::fflush(stdout);
  std::fprintf(stderr,
               "%s: the window system cannot start (%s%s, %s%s); "
               "without a display set QT_QPA_PLATFORM=offscreen\n",
               g_startingProgram, named ? "QT_QPA_PLATFORM=" : "no QT_QPA_PLATFORM",
               named ? platform : "", shown ? "DISPLAY=" : "DISPLAY not set",
               shown ? display : "");
  std::fflush(stderr);
  std::_Exit(1);
}

// Qt's messages as Qt would format them (QT_MESSAGE_PATTERN holds), one line each.
void toDebugOutput(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (isWebEngineGlNote(type, message)) return;
  if (type == QtFatalMsg && g_startingProgram != nullptr) endWithoutWindowSystem();
  const QByteArray line = (qFormatLogMessage(type, context, message) + '\n').toLocal8Bit();
  // Counted by its text: every message Qt writes comes through this one place.
  platform::debugOutputCounted(std::string_view(line.constData(), static_cast<size_t>(line.size())));
  // Qt ends the program after a fatal message: the user learns why.
  if (type == QtFatalMsg) std::fputs(line.constData(), stderr);
}

}  // namespace

WindowSystemStart::WindowSystemStart(const char* programName) {
  g_startingProgram = programName != nullptr ? programName : "";
}

WindowSystemStart::~WindowSystemStart() { g_startingProgram = nullptr; }

void prepareQtHost() {
  if (!isSet("XDG_RUNTIME_DIR")) {
    const std::string folder = privateRuntimeFolder();
    if (!folder.empty()) ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  nameTheAbsentSessionBus();
  // The web engine logs fatal errors only; without a GPU it composes in software instead of
  // starting a GPU thread that fails, and Mesa goes straight to its software renderer.
  const bool gpu = hasRenderNode();
  // With a GPU the web engine composes with GL, in a context shared with Qt's, which must be
  // asked for before the application exists. Without one that global context would be made
  // with the application and load Mesa's software renderer and LLVM (about 56 MiB, 0.1 to
  // 0.3 s) in every program, web view or not; so it is not asked: the engine composes its
  // frames in software and the view shows them through Qt Quick's software renderer
  // (gui/web/src/qt_web_view.cpp). Mesa then loads only with a first web view, when Qt's X11
  // layer looks for GL on the engine's behalf.
  if (gpu)
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  else
    webEngineInSoftware = true;
  setDefault("QTWEBENGINE_CHROMIUM_FLAGS", gpu ? "--disable-logging --log-level=3"
                                               : "--disable-logging --log-level=3 --disable-gpu");
  if (!gpu) setDefault("LIBGL_ALWAYS_SOFTWARE", "1");
  // Information messages are no warnings: the engine's start-up report of its GL set-up,
  // and its "Sandboxing disabled by user." when QTWEBENGINE_DISABLE_SANDBOX is set (which
  // the user chose, or `./yub run` already said in its own line). The user's
  // QT_LOGGING_RULES still win over these rules.
  QLoggingCategory::setFilterRules(
      QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
  qInstallMessageHandler(&toDebugOutput);
}

}  // namespace gui
