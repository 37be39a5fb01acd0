// YUB_Container: the scripting language's object, array, map, queue and stack, the
// alternative raw byte buffer, and the name table behind every table-driven entry.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"
#include "objmodel/name_index.h"

// ContainerUnit, one element, is defined with the name index (objmodel/name_index.h).

class YUB_Container;

namespace objmodel {

// What makes a container's members when they are first read. A library that fills a plain
// container with many members that are costly to make and seldom all read (a puzzle's move
// net) leaves a marker of its own in each and sets one of these on the container. Before
// every call of the container's entry it makes the members the call can read or hand out;
// while one is set the container is not plain (YUB_Container::plain), so the script engine's
// direct element paths take the call instead. The container owns it until it releases it.
class MembersOnDemand {
public:
  // Makes what the call may reach. False when no member is left to make: the container
  // then releases this and is plain again.
  virtual bool beforeCall(YUB_Container& container, const YUB_CallRecord& record) noexcept = 0;
  // The container lets go of this: every member made, the container emptied, ended or
  // destroyed, or another one set.
  virtual void release() noexcept = 0;

protected:
  ~MembersOnDemand() = default;
};

}  // namespace objmodel

// Scripts and other libraries reach a container only through its method names (the
// shared table of 62); code of this library may use the direct operations below.
// Created with new. "delete" ends a registered container (its elements are released, later
// calls answer 0) and destroys an unregistered one (objmodel::ScriptObject).
// Single-threaded: one thread at a time. A kind made in one piece with its members (a
// script class instance) derives from it and answers through its own entry first.
class YUB_Container : public objmodel::ScriptObject {
public:
  YUB_Container() noexcept;
  virtual ~YUB_Container();
  YUB_Container(const YUB_Container&) = delete;
  YUB_Container& operator=(const YUB_Container&) = delete;

  // The table-driven entry: a record without a name, or with more than ten arguments,
  // is refused; a name of the shared table runs its handler; any other name goes,
  // unchanged, to the extension object when one is set (a record that comes back
  // around an extension loop is refused), else 0.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // ---- name tables --------------------------------------------------------------------
  // Stores handler as a method value under name with the set-by-name rule: a new name is
  // appended, a present one keeps its place and takes the new handler; a null or empty
  // name appends a nameless unit that is never found. 0 only when memory is short.
  uint8_t registerMethod(const char* name, YUB_Handler handler) noexcept;
  // The handler registered under name; null for a null name, a missing name or a unit
  // holding anything but a method value.
  YUB_Handler findMethod(const char* name) const noexcept;

  // ---- direct operations ----------------------------------------------------------------
  // Empties units, index and byte buffer and returns to units mode; the extension stays.
  // Elements are detached before their values are released, so code that a release runs
  // sees the container already empty.
  void removeAll() noexcept;
  // The byte-buffer mode ends before any operation on units (its content is dropped).
  void ensureUnitsMode() noexcept;

  ContainerUnit* findUnit(const char* name) const noexcept;
  bool hasName(const char* name) const noexcept;
  // Position of the unit carrying name; -1 when the name is not indexed.
  int32_t indexOfName(const char* name) const noexcept;

  // A present non-empty name has its value replaced in place; a new non-empty name is
  // appended and indexed; a null or empty name appends a nameless unit. 0 only when
  // memory or the element limit runs out.
  uint8_t setByName(const char* name, const YUB_IX* value) noexcept;
  // setByName for a non-empty name the container is known not to hold (no look-up first).
  uint8_t appendNewName(const char* name, const YUB_IX* value) noexcept;
  // Makes room in the name index for count names in all (a container about to receive many
  // named members); false, nothing changed, when memory runs out.
  bool reserveNames(int32_t count) noexcept;
  // A nameless copy of value at the end, at the front, or before the unit at index (an
  // index below 0 or not below the size appends). 0 only when memory or the limit runs out.
  uint8_t appendUnit(const YUB_IX* value) noexcept;
  uint8_t prependUnit(const YUB_IX* value) noexcept;
  uint8_t insertUnit(int32_t index, const YUB_IX* value) noexcept;

  // Shallow and deep copy of any object answering "isObject", "getSize" and "get" into
  // this container (emptied, whatever follows). 1 on success. The deep copy makes each
  // sub-container through "Util::assureObject" and answers 0 for a source that contains
  // itself; a tree deeper than kMaxTreeCopyDepth levels, or one that would make more than
  // kMaxTreeCopyElements elements (a sub-object shared by many elements is copied for each),
  // answers 0 and leaves this container as it was.
  uint8_t copyFrom(YUB_IEntry* source) noexcept;
  struct TreeCopyLimits {
    int32_t depth;
    int64_t elements;
  };
  uint8_t copyTreeFrom(YUB_IEntry* source) noexcept {
    return copyTreeFrom(source, {kMaxTreeCopyDepth, kMaxTreeCopyElements});
  }
  uint8_t copyTreeFrom(YUB_IEntry* source, TreeCopyLimits limits) noexcept;

  // Releases one detached unit's value and gives the unit back to this container's pool.
  // The value is released last, when the container is no longer touched: the release may run
  // code that changes or even deletes the container.
  void freeUnit(ContainerUnit* unit) noexcept;
  // The destructor, then the memory (the container must have been made with new).
  void destroy() noexcept override;

  // ---- direct paths for the script engine's instruction loop ------------------------------
  // The container behind an entry when it is a plain one: exactly this kind (made by any
  // library of this system, which all share this layout, as they share YUB_X's), not ended
  // and in units mode. Null for every other object, which must get the named call. A plain
  // container answers "getPtr" and "push" itself, before any extension sees them, so the
  // paths below give exactly what those calls give.
  // Inline for the type records met before (the loop asks at every element access); the
  // first meeting of a library's record compares it by name, out of line.
  static YUB_Container* plain(YUB_IEntry* object) noexcept {
    if (object == nullptr) return nullptr;
    const std::type_info* type = &typeid(*object);
    if (type != knownPlain_[0].load(std::memory_order_relaxed) &&
        type != knownPlain_[1].load(std::memory_order_relaxed)) [[unlikely]]
      return plainMet(object);
    auto* container = static_cast<YUB_Container*>(object);
    return container->ended() || container->mode != 0 || container->onDemand_ != nullptr
               ? nullptr
               : container;
  }
  // "getPtr" with an int key: the element's value, the container grown to it first. Null
  // where "getPtr" answers 0 (a negative index, the element limit, memory). An element that
  // exists is found inline.
  YUB_X* elementAt(int32_t index) noexcept {
    if (index >= 0 && index < unitCount()) [[likely]] return &unitAt(index)->value;
    return grownTo(index);
  }
  // "getPtr" with a string key: the member's value, made (none) when the name is new. Null
  // where "getPtr" answers 0 (a null or empty name, the element limit, memory).
  YUB_X* memberNamed(const char* name) noexcept;

  // ---- reading ----------------------------------------------------------------------------
  int32_t unitCount() const noexcept {
    return dense_ ? denseCount_ : static_cast<int32_t>(order_.size());
  }
  ContainerUnit* unitAt(int32_t index) const noexcept {
    if (index < 0 || index >= unitCount()) return nullptr;
    return dense_ ? pool.made(static_cast<uint32_t>(index)) : order_[static_cast<std::size_t>(index)];
  }
  bool isByteBuffer() const noexcept { return mode != 0; }
  YUB_IEntry* extensionEntry() const noexcept { return extension.getObject(); }
  // Sets what makes the members on demand (null: none), releasing the one set before; the
  // container releases it when it is emptied, ends or is destroyed.
  void setMembersOnDemand(objmodel::MembersOnDemand* maker) noexcept;
  objmodel::MembersOnDemand* membersOnDemand() const noexcept { return onDemand_; }
  // What "injectObjectExt" sets, for code of this library: the container holds a count on
  // a listed object until the extension is replaced, taken out or the container ends. False
  // (nothing changed) when the object would close a loop of extensions back to this
  // container, which no count could ever let go of.
  bool setExtension(YUB_IEntry* object) noexcept;

  // The library's shared table of the container's method names, filled on first use.
  static YUB_Container& callTable() noexcept;
  // The handler of one of the container's own method names (the call table's rows, which
  // never change); null for any other name.
  static YUB_Handler fixedMethod(const char* name) noexcept;

  // Most elements a container holds: a 32-bit process of the original platform could
  // never hold more, and refusing larger growth beats exhausting memory.
  static constexpr int32_t kMaxUnits = 1 << 25;
  // Limits of one deep copy: the levels of the source tree (the top one included), and the
  // elements it may make in all its copies together.
  // A tree whose levels share sub-objects doubles its copy with every level, so the bound
  // on elements is what keeps such a copy from exhausting memory (about 1.3 GB at most).
  static constexpr int32_t kMaxTreeCopyDepth = 256;
  static constexpr int64_t kMaxTreeCopyElements = int64_t{1} << 22;

protected:
  // For a kind made in one piece with its first members: the pool's first chunk (and its
  // second, when given) lies in the object, in a part constructed before this base and
  // destroyed after it.
  explicit YUB_Container(UnitPool::FirstChunk& first,
                         UnitPool::SecondChunk* second = nullptr) noexcept;
  // For a kind whose extension is a part of itself, which the runtime never lists: held
  // without announcements (YUB_X::setUnlistedObject). dropOwnExtension forgets part when it
  // is still the extension, before the part goes.
  void setOwnExtension(YUB_IEntry* part) noexcept { extension.setUnlistedObject(part); }
  void dropOwnExtension(YUB_IEntry* part) noexcept {
    if (extension.getObject() == part) extension.dropUnlistedObject();
  }

private:
  friend struct ContainerAccess;  // the method handlers
  struct TableTag {};
  explicit YUB_Container(TableTag) noexcept {}
  static void initCallTable(YUB_Container& table) noexcept;
  // plain for a type record not met yet: compared by name, and remembered when it is this
  // class's (the first two met: the runtime's, which makes the scripts' containers, and the
  // script engine's, which makes class instances' members).
  static YUB_Container* plainMet(YUB_IEntry* object) noexcept;
  static inline std::atomic<const std::type_info*> knownPlain_[2] = {nullptr, nullptr};
  // elementAt past the last element: the container grown to it first.
  YUB_X* grownTo(int32_t index) noexcept;
  // memberNamed past its common case: a long name, a large index, a byte buffer to end, or
  // a member to make.
  YUB_X* memberFoundOrMade(const char* name) noexcept;
  // Appends a unit named name (not empty, not present yet) holding none; null when memory
  // or the element limit runs out (nothing is added then). form: the name's in-place form
  // when the caller has it (UnitName::inPlaceForm), else 0.
  [[gnu::noinline]] ContainerUnit* appendNamed(const char* name, uintptr_t form) noexcept;
  ContainerUnit* appendNamed(const char* name) noexcept {
    return appendNamed(name, UnitName::inPlaceForm(name));
  }
  // An ended container holds nothing.
  void endContent() noexcept override {
    removeAll();
    extension.clear();
  }

  int32_t mode = 0;                       // 0 units, 1 byte buffer
  objmodel::MembersOnDemand* onDemand_ = nullptr;  // owned; null for most containers
  // The elements. While dense_, they are the pool's units in the order it made them
  // (denseCount_ of them) and order_ is unused: arrays and objects that only ever grow at
  // the end, most of them, keep no list. The first operation that needs one (an insertion,
  // a removal, a reordering) makes order_ and ends dense_ for good.
  UnitPool pool;                          // where the units live (declared first: freed last)
  bool dense_ = true;
  int32_t denseCount_ = 0;
  std::vector<ContainerUnit*> order_;     // element order, when not dense_
  // The element list, made first when the container is dense. Throws std::bad_alloc (the
  // container then stays as it was).
  std::vector<ContainerUnit*>& ordered();
  // Takes a unit for a new last element: from the pool in its order while dense (the
  // element then counts already), else into order_. Null when memory runs out (nothing
  // changed then).
  ContainerUnit* appendNew() noexcept;
  // Undoes the last appendNew, for a unit that holds none and is known to nobody else.
  void dropNew(ContainerUnit* unit) noexcept;
  ContainerNameIndex nameIndex;  // every named unit, once
  uint8_t* buffer = nullptr;              // owned (malloc) in byte-buffer mode
  int32_t bufferSize = 0;
  YUB_X extension;                        // counted when the runtime lists the object
};
