// A tiny disk for one test: a 64 KiB tmpfs mounted at the folder "disk" inside a private
// temporary folder (root only; mounted() tells), unmounted when the test ends. fill() takes
// all but a few bytes of its room, so that the next write of any size finds it full.
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "yubtest/temp_folder.h"

namespace yubtest {

class SmallDisk : public TempFolder {
public:
  static constexpr unsigned kBytes = 64 * 1024;

  SmallDisk() {
    if (path().empty() || ::mkdir(path("disk").c_str(), 0777) != 0) return;
    const std::string options = "size=" + std::to_string(kBytes) + ",mode=0777";
    mounted_ = ::mount("tmpfs", path("disk").c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() override {
    if (mounted_) ::umount2(path("disk").c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  // A name on the small disk, as TempFolder's helpers take it.
  static std::string on(const std::string& name) { return "disk/" + name; }

  // A filler file takes what room is left (the disk is full afterwards).
  void fill() const {
    const int fd = ::open(path("disk/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
  }

private:
  bool mounted_ = false;
};

}  // namespace yubtest
