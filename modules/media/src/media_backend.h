// What the player's state logic needs of whatever actually plays a file, and the two seams
// tests replace: the backend a new player gets and the beep of a failed open.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace media {

class MediaBackend {
public:
  struct Loaded {
    bool ok = false;
    int64_t duration = 0;  // 100-ns units, valid when ok
  };

  virtual ~MediaBackend() = default;

  // Opens the file at the system path (GBK) for playing, stopped at its start. A backend
  // holds one file at a time; release() comes before the next load().
  virtual Loaded load(const std::string& systemPath) = 0;
  // Starts playing the loaded file; false when playing could not start.
  virtual bool play() = 0;
  // Stops and goes back to the start; true when the file is (now) stopped.
  virtual bool stopAndRewind() = 0;
  // Lets the loaded file go; the backend can load again afterwards.
  virtual void release() = 0;
};

using BackendFactory = std::function<std::unique_ptr<MediaBackend>()>;
using BeepHook = std::function<void()>;

// The backend every new player gets: by default the Qt Multimedia one. An empty function
// restores the default. Answers the previous factory (empty when it was the default).
BackendFactory setBackendFactory(BackendFactory factory);
std::unique_ptr<MediaBackend> makeBackend();

// The sound a failed open makes: by default the system beep of the GUI application (nothing
// without one). An empty function restores the default; answers the previous hook.
BeepHook setBeepHook(BeepHook hook);
void beep();

}  // namespace media
