// The module's frame names and its two "Media::" calls.
#include "media_module.h"

#include <string>

#include "media_engine.h"
#include "media_player.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

// Fills the container with the record's members, in their order.
void fillMeta(YUB_IEntry* container, const media::MediaMeta& meta) {
  const char* const names[] = {"title", "author", "albumTitle"};
  const std::string* const texts[] = {&meta.title, &meta.author, &meta.albumTitle};
  for (int i = 0; i < 3; ++i) {
    YUB_X name(names[i]), value(*texts[i]);
    objmodel::sendCall(container, "set", nullptr, {&name, &value});
  }
  YUB_X name("bitrate"), value(meta.bitrate);
  objmodel::sendCall(container, "set", nullptr, {&name, &value});
}

// (path, out container): int 1 when the file's header was read, else 0; the container is
// emptied either way and then filled with "title", "author", "albumTitle" and "bitrate".
uint8_t getMetaFileInfo(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 2) || !argsPresent(r) || !r->argv[0]->isString()) return 0;
  try {
    std::string path;
    if (r->argv[0]->getString(path) != 1) return 0;
    media::MediaMeta meta;
    const bool read = media::engineReadMeta(path, meta);
    objmodel::sendRuntime("Util::assureObject", nullptr, {r->argv[1]});
    YUB_IX* held = r->argv[1]->deref();
    YUB_IEntry* container = held->isObject() ? held->getObject() : nullptr;
    if (objmodel::sendCall(container, "clear", nullptr) == 1 && read) fillMeta(container, meta);
    if (r->result) r->result->setInt(read ? 1 : 0);
    return 1;
  } catch (...) {
    return 0;
  }
}

// (): a new player in the result, entered in the runtime's life-cycle list (the result then
// holds the list's one count) and tied to the page whose script makes it
// (YUB_MediaPlayer::tieToRunningPage): it plays until its "delete", its page's end or the
// runtime's, and is freed once no value holds it and it does not play. Without a runtime it
// is not counted and only its "delete" frees it. Nothing is made when the call wants no
// result.
uint8_t newMediaPlayer(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  YUB_MediaPlayer* player = YUB_MediaPlayer::create();
  if (player == nullptr) return 0;
  if (r->result->setObject(player) != 1) {
    player->destroy();  // nothing holds it
    return 0;
  }
  if (objmodel::runtimeEntry() == nullptr) return 1;
  objmodel::sendRuntime_putObjIntoLC(r->result);
  player->tieToRunningPage();
  return 1;
}

constexpr objmodel::NamedHandler kRows[] = {
    {"Media::getMetaFileInfo", &getMetaFileInfo},
    {"Media::newMediaPlayer", &newMediaPlayer},
};

}  // namespace

YUB_Module_Media::YUB_Module_Media() noexcept : TableModule("Media", kRows) {}
