// Keeps every library with thread-local storage loaded once this library has brought it
// in (Qt Core, the OpenMP runtime under FluidSynth, GnuTLS under libcurl, ALSA ...). Such a
// library cannot be unloaded cleanly: threads that used it keep its storage, and its
// exit-time clean-up and thread pools outlive a dlclose. A host closes the runtime library
// at shut-down; with these pinned nothing of them is left dangling. The runtime library
// itself is left to its host.
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

int collectWithTls(dl_phdr_info* info, size_t, void* data) {
  if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;  // the program
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_TLS) {
      static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
      break;
    }
  return 0;
}

__attribute__((constructor)) void pinLibraries() {
  std::vector<std::string> files;
  dl_iterate_phdr(&collectWithTls, &files);  // the loader's lock is held: no dlopen in there
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&pinLibraries), &self);
  for (const std::string& file : files)
    if (self.dli_fname == nullptr || file != self.dli_fname)
      // NOLOAD: only a library already loaded; NODELETE then stays with it.
      if (void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
}

}  // namespace
