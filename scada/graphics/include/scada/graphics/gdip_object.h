// The shape every GDI+ script object shares (graphics, brushes, colours, fonts, images,
// matrices, pens, points, rectangles): entry looks the name up in the class's method table,
// built once on first use and shared by every object of the class; every table begins with
// the shared "delete" and "isType"; the object dies through its virtual destructor.
#pragma once
#include <span>

#include "objmodel/abi.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/script_object.h"

namespace graphics {

// One class's method table and the word "isType" compares with ("rect", "pen", ...). The
// table holds "delete" and "isType" first, then the rows in order. Meant for a function-local
// static, whose initialisation is the one-time guard; it lives as long as the library.
struct GdipClass {
  GdipClass(const char* word, std::span<const objmodel::NamedHandler> rows) noexcept;
  GdipClass(const GdipClass&) = delete;
  GdipClass& operator=(const GdipClass&) = delete;

  const char* word;
  objmodel::NameTable table;
};

// "isBrush", "isColor", "isFont": no argument, the int 1.
uint8_t answerOne(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

}  // namespace graphics

class GDIP_Object : public objmodel::ScriptObject {
public:
  // 0 for a null name or a name not in the class's table; else the handler's answer.
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  virtual ~GDIP_Object();

  const graphics::GdipClass& gdipClass() const noexcept { return *cls; }

  // The GDI+ script object of this library that the object is when it is of class cls, else
  // null: a foreign object, a freed one or one of another class is refused without being read.
  static GDIP_Object* fromEntry(YUB_IEntry* object, const graphics::GdipClass& cls) noexcept;

protected:
  explicit GDIP_Object(const graphics::GdipClass& cls) noexcept;
  GDIP_Object(const GDIP_Object&) = delete;
  GDIP_Object& operator=(const GDIP_Object&) = delete;

  // An ended object is no longer found by fromEntry; what it holds goes with its memory.
  void endContent() noexcept override;
  void destroy() noexcept override { delete this; }

private:
  const graphics::GdipClass* cls;
};
