// ScadaBrick: the base of every brick of a SCADA page. A brick is a script object whose
// property object (a container) holds its settings and forwards unknown method names to the
// brick; the brick keeps its geometry in page pixels, its edit locks, its decorations
// (margin, border, background, padding), visibility and hit-testing. The virtual operations
// below, in their fixed order, are how the page window, the group brick and the editor drive
// every kind; kinds add theirs after moveChildWindow.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gui/geometry.h"
#include "objmodel/abi.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"
#include "scada/bricks/records/edges.h"

namespace gui {
class Dc;
class Region;
}
class ScadaBrick;
namespace scada {
class PageWindow;
class BrickFace;
// What a holder that may outlive a brick keeps in place of the pointer (a property page
// editing the brick keeps it across a modal loop in which page timers and other threads'
// scripts run): the brick until it ends or is destroyed, then null. Read and cut under the
// script lock.
struct BrickLink {
  ScadaBrick* brick = nullptr;
};
}
// Background and border records (yubScadaRecords); a brick owns at most one of each.
class scadaBgn;
struct scadaBorder;

// Type codes (getType) of the brick kinds; the design text names them by typeNameOf.
enum ScadaBrickTypeCode : int32_t {
  kBrickPlain = 0,
  kBrickText = 1,
  kBrickLine = 2,
  kBrickRect = 3,
  kBrickTable = 4,
  kBrickHTML = 5,
  kBrickButton = 6,
  kBrickStatic = 7,
  kBrickEdit = 8,
  kBrickListBox = 9,
  kBrickComboBox = 10,
  kBrickTabCtrl = 11,
  kBrickScrollBar = 12,
  kBrickSliderCtrl = 13,
  kBrickProgressCtrl = 14,
  kBrickTreeCtrl = 15,
  kBrickScadaWnd = 16,
  kBrickGoWnd = 17,
  kBrickBezier = 18,
  kBrickArc = 19,
  kBrickCombination = 10000,
};

// The result of the last handle hit test.
struct scadaHitInfo {
  int16_t kind = 0;         // 1 when the point hit the brick or a handle
  int16_t sub = 0;          // 0 a handle, 1 the body
  int32_t handleIndex = 0;  // 0 to 7 when sub is 0
};

// How a kind routes a script call (ScadaBrick::dispatchCall). A table holding the name
// answers with its handler's byte, called with the brick as `self`; a later table is not
// asked, so a kind shadows a base name by holding it.
//  - Kinds with a child window: windowNames (the names common to window bricks), then
//    ownNames, then the base table.
//  - Drawn kinds and the group: ownNames, then the base table.
//  - baseFirst (nested page and Go-window bricks): the base table first; when it does not
//    hold the name or its handler answers 0, ownNames, then `inner` (the inner window's
//    face) gets the unchanged record. A null inner answers 0.
// A refused "delete" is never passed on. A kind keeps each table as a function-local static
// objmodel::NameTable (built on first use, freed when the library unloads); its entry is then
// `return dispatchCall(record, route);` and its handlers cast `self` back to the kind.
struct ScadaCallRoute {
  const YUB_Container* windowNames = nullptr;
  const YUB_Container* ownNames = nullptr;
  bool baseFirst = false;
  YUB_IEntry* inner = nullptr;
};


// Bricks end as every script object does (objmodel::ScriptObject): "delete" first takes the
// brick out of its parent group, then a brick in the runtime's life-cycle list ends (its
// content released, its memory kept until the last value holding it lets go) and any other
// brick is destroyed at once.
class ScadaBrick : public objmodel::ScriptObject {
public:
  ScadaBrick();
  ScadaBrick(const ScadaBrick&) = delete;
  ScadaBrick& operator=(const ScadaBrick&) = delete;

  // ---- the virtual operations, in slot order -------------------------------------------
  // Script entry: the kind's names, then the shared base method table; a null name gives 0.
  // An ended brick answers only the runtime's final "delete".
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // Frees the decorations and the name and lets the property object go; when the object's
  // extension still is this brick it is set to null first, so the object outlives the
  // brick safely. Parent and children are not touched.
  virtual ~ScadaBrick();
  // Makes this brick a copy of `source` (a deep copy of its property object, geometry,
  // locks, decorations, flags; not the name). Answers 1.
  virtual bool copyFrom(scada::PageWindow* page, ScadaBrick* source);
  // Replaces `out` with the brick's whole design section under `name`. Answers 1.
  virtual bool writeDesignCode(const std::string& name, std::string& out);
  // The kind's own design lines appended to `out`; 0 when the kind has none.
  virtual bool writeOwnDesignCode(std::string& out);
  // The text of one property for the property editor: the base names (compared without
  // regard to case) give the text of their getDC_ getter and 1; any other name the empty
  // text and 0. Kinds try their own names first and then call this.
  virtual bool getPropText(const char* propName, std::string& out);
  // Editing in design mode. beginDrag remembers the point and hit-tests the handles into
  // `hit`; dragTo moves (body) or resizes (handle) by the step from the last point, each
  // edge only when its own lock is clear, and writes the geometry texts back into the
  // property object; endDrag is a last step, then a negative width or height is turned
  // round (the geometry written back again) and the child window follows.
  virtual void beginDrag(int32_t x, int32_t y);
  virtual void dragTo(int32_t x, int32_t y);
  virtual void endDrag(int32_t x, int32_t y);
  // The system cursor handle (gui/cursor.h) for the last hit: sizing cursors by handle, the
  // app-starting arrow for the body, 0 for none.
  virtual int32_t setDragCursor();
  virtual void setSelected(uint8_t flag);
  virtual int32_t getPageHwnd();
  virtual scada::PageWindow* getPageWnd();
  virtual int32_t getChildHwnd();
  // 1 when the brick and every ancestor are visible and the point is in the box (right and
  // bottom excluded).
  virtual bool ptInBrick(int32_t px, int32_t py);
  // ptInBrick when `force` is non-zero or canHitTest is 1; else 0.
  virtual bool hitTest(int32_t force, int32_t px, int32_t py);
  // The first handle whose 12 x 12 square around its point holds the point (kind 1, sub 0),
  // else the body when ptInBrick (kind 1, sub 1, handle 0); 0 and `out` unchanged otherwise.
  virtual bool hitHandle(int32_t px, int32_t py, scadaHitInfo& out);
  virtual int32_t getCtrlId();
  // Builds the brick from its property object (template, flags, decorations); the geometry
  // is computed later by layout. Answers 1.
  virtual bool initFromObject(scada::PageWindow* page, const YUB_X& object);
  virtual int32_t getType();
  virtual void drawContent(gui::Dc& dc);
  // Inverts an 8 x 8 square centred on every handle point with the DC's brush (twice
  // restores the picture).
  virtual void drawHandles(gui::Dc& dc);
  // Appends the eight handle points (corners and edge middles, in handle order) to `out`;
  // answers 1.
  virtual bool getHandlePoints(std::vector<gui::Point>& out);
  virtual void showBrick(uint8_t flag);
  virtual void afterMove();
  virtual void notify(int32_t code);
  // Geometry from the property object against the parent's content rectangle; 0 and
  // nothing changed without a parent.
  virtual bool layout();
  virtual void moveChildWindow();

  // ---- shared operations ------------------------------------------------------------------
  // The routing of script calls every kind's entry uses (ScadaCallRoute); a record without
  // a name, or with too many arguments, answers 0.
  uint8_t dispatchCall(YUB_CallRecord* record, const ScadaCallRoute& route) noexcept;
  // The shared base method table (76 names), built on first use and kept.
  static const YUB_Container& buildMethodTable();
  // Writes the geometry texts ("x", "y" and, but for a Line, "width", "height") into the
  // property object, made an object first, so a later layout gives the same box.
  void writeGeometryBack();
  // The property object; made when there is none (a brick of the design tools), and then
  // answering this brick's methods as a built brick's object does. Null when none can be made.
  YUB_IEntry* assureProperties();
  // The full paint: shadow, background and border (clipped by the border's shape), the
  // content clipped the same way, handles last. Nothing when the brick or an ancestor is
  // hidden.
  void paint(gui::Dc& dc);
  // The box and the margin rectangle inside it.
  void marginRect(gui::Rect& box, gui::Rect& margin);
  // The border-inner rectangle (inside the border's outlines) and the margin rectangle.
  void borderRect(gui::Rect& inner, gui::Rect& margin);
  // The border-inner rectangle and the content rectangle (inside the padding).
  void contentRect(gui::Rect& inner, gui::Rect& content);
  bool isVisibleInTree();
  // "get" of the property on the property object; 0 without a name or an object. The out
  // value is cleared first.
  bool getProp(YUB_X& out, const char* propName);
  // The property as a text; empty when absent or not a text.
  std::string propText(const char* propName);
  // Applies the object's "cloneFromFile" template: the template's members under the
  // object's own. Any failure leaves the object unchanged.
  static void applyCloneFromFile(const YUB_X& object);
  bool getTipText(std::string& out);
  // The property "archor" when it holds a text (out becomes that text, true); otherwise out
  // empty, false. The page window sends it to the host for a click without a handler.
  bool getArchor(std::string& out);
  static void typeNameOf(int32_t typeCode, std::string& out);
  // A new brick of the kind of the type code: null for -1, a plain brick for codes without
  // a kind. Only constructed.
  static ScadaBrick* newBrickOfType(int32_t typeCode);
  // Read "border" / "bgn" again into the record; the record goes when the property is absent.
  void readBorder();
  void readBgn();

  // A layout value against an extent: an integer as it is, a text as a sum of terms
  // (parseLayoutTerms); any other kind counts 0.
  static int32_t evalLayoutValue(const YUB_X& value, int32_t extent);
  // "100%-20", "10 20", "12.5%": integers and percentages of the extent summed with the
  // sign last read; reading stops at anything else.
  static int32_t parseLayoutTerms(const char* text, int32_t extent);

  // The design texts of x, y, width and height (0 to 3): empty without a parent; a locked
  // value keeps its stored text (or an integer's digits); a "%" value as a percentage of
  // the parent's content rectangle; else pixels relative to it.
  std::string geometryText(int which);
  // What the design code writes for x, y, width or height (0 to 3), and what "getDC_X" and
  // its kin answer: an author's expression that mixes terms ("100%-40") while the user has
  // not moved that edge, else geometryText. The property editor shows and gives back this
  // text, so pressing OK on it keeps the expression as a save does.
  std::string designGeometryText(int which);
  // The other form of `shown`: pixels when it holds "%", else the percentage.
  std::string switchModeText(int which, const std::string& shown);

  // The brick's link (scada::BrickLink), made on first use; cut when the brick ends or is
  // destroyed.
  std::shared_ptr<scada::BrickLink> link();
  // The brick's own face (scada::BrickFace), what "getBrick" gives scripts: the same object
  // each time, made on first use; it answers 0 once the brick has ended or been destroyed,
  // so a value may keep it past the brick. Null for an ended brick or when none can be made.
  YUB_IEntry* face();
  // True while releaseContent asks the property object whose extension it is.
  bool isReleasing() const { return releasing_; }

  // A brick that is a member of another object (a page window's root group), never a heap
  // object of its own: "delete" refuses it, and an end that reaches it anyway only cuts its
  // faces and takes it out of its parent; it goes with the object holding it.
  void markEmbedded() { embedded_ = true; }
  bool embedded() const { return embedded_; }
  // Cuts the faces loose and the property object's way back here: the values that kept
  // them answer 0 from now on, and the next face is a new one. A page window's root does
  // this as its page goes, since the root itself stays for the next page.
  void letFacesGo() noexcept;
  // letFacesGo, then the property object and the decorations go: the brick answers as an
  // empty one. A member brick's end while its holder still stands (a released page window,
  // which the runtime may free only at its own end, after the objects its values held).
  void letContentGo() noexcept;
  // The runtime's final "delete" reached the brick's own face while the brick lives (the
  // runtime's end lets go of every object it lists, held or not): the brick forgets that
  // face, and the property object's extension leading to it, before the face goes.
  void faceEnding(const scada::BrickFace* face) noexcept;

  // Marks a build of the brick (its initFromObject, which may run scripts: binding data, a
  // nested page's, and whatever a modal loop of theirs runs). A script that deletes the brick
  // meanwhile only takes it out of its tree and cuts its faces loose; the brick is destroyed
  // when the outermost build returns, which must not touch it after asking doomed().
  class BuildScope {
  public:
    explicit BuildScope(ScadaBrick& brick) : brick_(brick) { ++brick_.building_; }
    ~BuildScope() {
      if (--brick_.building_ == 0 && brick_.doomed_) delete &brick_;
    }
    // True once a script deleted the brick during the build.
    bool doomed() const { return brick_.doomed_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    ScadaBrick& brick_;
  };

  // ---- fields, in their fixed order ---------------------------------------------------------
  YUB_X properties;
  std::string name;
  ScadaBrick* parent = nullptr;  // not owned
  uint8_t selected = 0;
  int32_t x = 0, y = 0, width = 0, height = 0;
  uint8_t lockX = 0, lockY = 0, lockWidth = 0, lockHeight = 0;
  uint8_t changedX = 0, changedY = 0, changedWidth = 0, changedHeight = 0;
  int32_t dragX = 0, dragY = 0;
  scadaHitInfo hit;
  // The decorations the brick's properties name; null when they name none.
  std::unique_ptr<scadaEdges> margin;
  std::unique_ptr<scadaBorder> border;
  std::unique_ptr<scadaBgn> bgn;
  std::unique_ptr<scadaEdges> padding;
  uint8_t visible = 1;
  uint8_t canHitTest = 1;

protected:
  // The base method table's answer for this brick (dispatchCall with no kind tables).
  uint8_t baseEntry(YUB_CallRecord* record) noexcept;
  // Ending: out of the parent group, then the decorations and the property object go. A
  // group also lets its sons go.
  void endContent() noexcept override;
  // Out of the parent group, then deleted.
  void destroy() noexcept override;
  // Takes the brick out of its parent group's sons, when it has a parent; the page window
  // is told first, so it can let go of the brick and of every brick below it.
  void leaveParent() noexcept;

private:
  void deleteDecorations();
  // Lets the property object go (its extension cleared when it leads here) and frees
  // the decorations; the brick then answers as an empty one. Twice is harmless.
  void releaseContent() noexcept;
  // What the property object gets as its extension: the listed face, which the object then
  // counts and which holds nothing back (the brick counting the object and the object
  // counting the brick would keep each other alive); the brick itself when nothing lists
  // the face, and then the brick takes itself out before it goes.
  YUB_IEntry* extensionForProperties();
  // Clears the property object's extension when it leads to this brick. Asked before the
  // link is cut: a face extension reaches the brick only through it.
  void leaveProperties() noexcept;
  // Holders of the link see null from now on, and the brick lets go of its face.
  void cutLink() noexcept;
  bool releasing_ = false;  // releaseContent is asking the object whose extension it is
  std::shared_ptr<scada::BrickLink> link_;
  // The face, counted through faceHold_ when the runtime lists it; an unlisted one (no
  // runtime to count it) belongs to the brick.
  scada::BrickFace* face_ = nullptr;
  YUB_X faceHold_;
  bool faceListed_ = false;
  bool embedded_ = false;  // a member of another object (markEmbedded)
  int building_ = 0;     // builds on the stack (BuildScope)
  bool doomed_ = false;  // destroyed during a build: deleted when the build returns
  // The clip of the border's shape on the margin rectangle, when it has one.
  bool borderClip(const gui::Rect& marginBox, gui::Region& out);
};
