// Design mode of a page window: placing, selecting, dragging, nudging, deleting and cloning
// bricks, the status text, the property editor and the design sections.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "gui/cursor.h"
#include "gui/modifier_keys.h"
#include "gui/window_styles.h"
#include "objmodel/container.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "platform/debug.h"
#include "scada/bricks/brick_face.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/drawn.h"
#include "scada/bricks/page_window.h"
#include "scada/window/design_tool.h"
#include "scada/window/page_design.h"
#include "scada/window/page_input.h"
#include "tool_setup.h"

using scada::values::objectOf;
using scada::values::send;

namespace scada {

namespace {

constexpr size_t kStatusLimit = 10239;

// The status text when OK on a property page finds its brick gone (GBK): "the properties were
// not applied: the brick has been deleted".
constexpr const char* kBrickGoneText =
    "\xCA\xF4\xD0\xD4\xCE\xB4\xD3\xA6\xD3\xC3: \xB9\xB9\xBC\xFE\xD2\xD1\xB1\xBB"
    "\xC9\xBE\xB3\xFD";

// Ends a design-mode drag of a brick. A drawn brick with free points (line, arc, Bezier)
// keeps them only in its members; they go into its property object as well, so that the next
// layout (the window resized, another brick's properties edited) leaves it where it was put.
void endDesignDrag(ScadaBrick* brick, int x, int y) {
  brick->endDrag(x, y);
  if (auto* stroke = dynamic_cast<ScadaStrokeBrick*>(brick)) stroke->writePointsBack();
}

// The property editor page of a brick type, under the web root.
const char* editorPageOf(int32_t type) {
  switch (type) {
    case kBrickLine: return "/system/scadaLib/editBrick_Line.sca";
    case kBrickArc: return "/system/scadaLib/editBrick_Arc.sca";
    case kBrickBezier: return "/system/scadaLib/editBrick_Bezier.sca";
    case kBrickText: return "/system/scadaLib/editBrick_Text.sca";
    case kBrickStatic: return "/system/scadaLib/editBrick_Static.sca";
    case kBrickEdit: return "/system/scadaLib/editBrick_Edit.sca";
    case kBrickButton: return "/system/scadaLib/editBrick_Button.sca";
    case kBrickListBox: return "/system/scadaLib/editBrick_ListBox.sca";
    case kBrickComboBox: return "/system/scadaLib/editBrick_ComboBox.sca";
    case kBrickHTML: return "/system/scadaLib/editBrick_HTML.sca";
    default: return "/system/scadaLib/editBrick.sca";
  }
}

}  // namespace

int32_t PageDesign::typeOfTool(int32_t tool) { return brickTypeOfTool(tool); }

std::string PageDesign::newBrickName() {
  for (int n = 0;; ++n) {
    std::string name = "$brick" + std::to_string(n);
    YUB_X value;
    if (!surface_.getContextEntry(name.c_str(), &value)) return name;
  }
}

bool PageDesign::addBrickToRoot(ScadaBrick* brick, const std::string& name) {
  brick->name = name;
  root_.addBrick(brick);
  // The context keeps the brick's face, which scripts may hold past the brick's end.
  YUB_X value;
  value.setObject(brick->face());
  surface_.setContextEntry(name.c_str(), &value);
  return true;
}

bool PageDesign::eraseContextRefs(ScadaBrick* brick) {
  YUB_Container* context = surface_.designedPage().pageContext();
  if (context == nullptr || brick == nullptr) return true;
  // A placed brick sits in the context as its face, a page-built one as its property
  // object; a script may have stored the face under other names too.
  YUB_IEntry* self = static_cast<YUB_IEntry*>(brick);
  YUB_IEntry* face = brick->face();
  YUB_IEntry* object = objectOf(brick->properties);
  for (int32_t i = context->unitCount() - 1; i >= 0; --i) {
    ContainerUnit* unit = context->unitAt(i);
    YUB_IX* value = unit != nullptr ? unit->value.deref() : nullptr;
    YUB_IEntry* held = value != nullptr && value->isObject() ? value->getObject() : nullptr;
    if (held == nullptr || (held != self && held != face && held != object)) continue;
    YUB_X index(i);
    send(surface_.contextValue(), "erase", nullptr, {&index});
  }
  return true;
}

ScadaBrick* PageDesign::currentBrick() const { return input_.current(); }

void PageDesign::deleteCurBrick() {
  ScadaBrick* brick = currentBrick();
  if (brick == nullptr || brick == &root_) return;
  // The input lets go of the brick before it leaves the tree.
  input_.forget(brick);
  root_.removeBrick(brick);
  eraseContextRefs(brick);
  // Ends it as "delete" does: a brick a script value still holds keeps its memory (and
  // answers nothing) until that value goes; any other is destroyed now.
  YUB_CallRecord record{};
  record.name = "delete";
  brick->answerDelete(&record);
  surface_.redraw();
}

void PageDesign::nudgeCurBrick(int dx, int dy, bool resize) {
  ScadaBrick* brick = currentBrick();
  if (brick == nullptr) return;
  brick->beginDrag(brick->x, brick->y);
  brick->hit.kind = 1;
  brick->hit.sub = resize ? 0 : 1;
  brick->hit.handleIndex = resize ? 7 : 0;
  endDesignDrag(brick, brick->x + dx, brick->y + dy);
  surface_.redraw();
}

void PageDesign::showBrickStatus() {
  ScadaBrick* brick = currentBrick();
  if (brick == nullptr) return;
  std::string text(kStatusLimit + 1, '\0');
  int length = std::snprintf(text.data(), text.size(),
                             "%s{ x:%d, y:%d, width:%d, height:%d,  right:%d, bottom:%d }",
                             brick->name.c_str(), brick->x, brick->y, brick->width, brick->height,
                             brick->x + brick->width, brick->y + brick->height);
  if (length < 0) return;
  text.resize(std::min<size_t>(static_cast<size_t>(length), kStatusLimit));
  showStatusText(text);
}

void PageDesign::showStatusText(const std::string& text) {
  YUB_X main;
  if (!surface_.getContextEntry("$$main", &main)) return;
  YUB_IEntry* host = objectOf(main);
  if (host == nullptr) return;
  YUB_X argument(text);
  objmodel::sendCall(host, "setStatusbarText", nullptr, {&argument});
}

bool PageDesign::editBrickProps(ScadaBrick* brick) {
  if (brick == nullptr) return false;
  std::string page;
  objmodel::resolvePagePath(editorPageOf(brick->getType()), page);
  // The page edits the brick through a face that lets go of it when it goes: the modal loop
  // runs this page's timers and other threads' scripts, and any of them may delete the
  // brick or its group. From here on the brick is reached only through the face.
  auto* face = new BrickFace(brick);
  brick = nullptr;
  YUB_X edited;
  edited.setObject(static_cast<YUB_IEntry*>(face));
  const bool faceListed = objmodel::sendRuntime_putObjIntoLC(&edited) == 1;
  const uint64_t generation = surface_.pageGeneration();
  YUB_X echo;
  const bool ok = surface_.runPropertyPage(page, edited, echo);
  if (ok && !surface_.pageStopped() && generation == surface_.pageGeneration()) {
    // OK without "$$echoProps" has nothing to build from: it changes nothing, as Cancel.
    ScadaBrick* target = face->brick();
    if (target == nullptr) {
      // The brick went while its page was up: nothing to change, and the user is told why
      // the page's values were not applied.
      platform::debugOutput("editBrickProps: the brick was deleted while its property page "
                            "was open; nothing changed\n");
      showStatusText(kBrickGoneText);
    } else if (objectOf(echo) != nullptr) {
      YUB_X props;
      props.setObject(objectOf(echo));
      {
        // The build may run scripts that delete the brick: it goes as the build returns.
        ScadaBrick::BuildScope building(*target);
        target->initFromObject(&surface_.designedPage(), props);
      }
      surface_.relayout();
      surface_.redraw();
    }
  }
  // Values the page kept of the face answer 0 from now on; the face goes with the last.
  face->detach();
  edited.clear();
  if (!faceListed) delete face;
  return true;
}

bool PageDesign::cloneCurObj() {
  ScadaBrick* brick = currentBrick();
  if (on_ == 0 || brick == nullptr || brick == &root_) return false;
  ScadaBrick* copy = ScadaBrick::newBrickOfType(brick->getType());
  if (copy == nullptr) return false;
  brick->setSelected(0);
  copy->copyFrom(&surface_.designedPage(), brick);
  addBrickToRoot(copy, newBrickName());
  input_.setSelected(copy);
  copy->setSelected(1);
  surface_.redraw();
  return true;
}

std::string PageDesign::designCode() {
  std::string ldl;
  root_.writeDesignCode("$$I", ldl);
  return "#begin design scada\r\n<LDL>\r\n" + ldl + "</LDL>\r\n#end design scada\r\n";
}

std::string PageDesign::templateDesignCode() {
  std::string ldl;
  if (ScadaBrick* templ = root_.findByName("$$Template")) templ->writeDesignCode("$$Template", ldl);
  // The comment's word is GBK, as the page files are.
  return "#begin design scada\r\n$$Template = newObject() ;\t// \xC7\xE5\xBF\xD5$$Template\r\n"
         "<LDL>\r\n" + ldl + "</LDL>\r\n#end design scada\r\n";
}

// ---- mouse and keys ------------------------------------------------------------------------

void PageDesign::beginBrickDrag(int x, int y) {
  ScadaBrick* selected = input_.selected();
  if (selected == nullptr || selected == &root_) return;
  input_.setDragged(selected);
  selected->beginDrag(x, y);
  surface_.captureMouse();
  input_.setCursor(selected->setDragCursor());
  if (surface_.holdsMouse() && input_.cursor() != 0) surface_.showCursor(input_.cursor());
  showBrickStatus();
}

bool PageDesign::mouse(gui::MouseAction action, int button, gui::WindowPoint at) {
  if (on_ == 0) return false;
  using gui::MouseAction;
  if (action == MouseAction::Press && button == gui::win::MK_LBUTTON) {
    surface_.hideTip();
    surface_.takeFocus();
    bool changed = false;
    if (ScadaBrick* selected = input_.selected()) {
      selected->setSelected(0);
      changed = true;
    }
    int32_t tool = currentTool();
    if (tool != kToolNone) {
      ScadaBrick* made = ScadaBrick::newBrickOfType(typeOfTool(tool));
      if (made != nullptr && !setUpToolBrick(tool, made, &surface_.designedPage(), at.x, at.y)) {
        YUB_CallRecord record{};
        record.name = "delete";
        made->answerDelete(&record);
        made = nullptr;
      }
      if (made != nullptr) {
        addBrickToRoot(made, newBrickName());
        input_.setSelected(made);
        made->setSelected(1);
        beginBrickDrag(at.x, at.y);
        changed = true;
      }
    } else if (ScadaBrick* found = root_.findBrickAt(at.x, at.y)) {
      input_.setSelected(found);
      found->setSelected(1);
      beginBrickDrag(at.x, at.y);
      changed = true;
    }
    if (changed) surface_.redraw();
    return true;
  }
  if (action == MouseAction::Move) {
    if (ScadaBrick* dragged = input_.dragged(); dragged != nullptr && dragged != &root_) {
      dragged->dragTo(at.x, at.y);
      surface_.redraw();
      showBrickStatus();
    }
    return true;
  }
  if (action == MouseAction::Release && button == gui::win::MK_LBUTTON) {
    if (ScadaBrick* dragged = input_.dragged()) {
      if (dragged != &root_) {
        endDesignDrag(dragged, at.x, at.y);
        bool held = surface_.holdsMouse();
        surface_.releaseMouse();
        input_.setCursor(gui::systemCursor(gui::SystemCursor::Arrow));
        if (held) surface_.showCursor(input_.cursor());
      }
      input_.setDragged(nullptr);
      surface_.redraw();
      setCurrentTool(kToolNone);
    }
    return true;
  }
  if (action == MouseAction::Press && button == gui::win::MK_RBUTTON) {
    surface_.hideTip();
    if (ScadaBrick* selected = input_.selected()) {
      selected->setSelected(0);
      input_.setSelected(nullptr);
      surface_.redraw();
    }
    setCurrentTool(kToolNone);
    return true;
  }
  if (action == MouseAction::DoubleClick && button == gui::win::MK_LBUTTON) {
    if (ScadaBrick* found = root_.findBrickAt(at.x, at.y)) editBrickProps(found);
    return true;
  }
  return true;
}

bool PageDesign::key(int virtualKey, bool shift, bool ctrl) {
  if (on_ == 0) return false;
  const int step = ctrl ? 5 : 1;
  switch (virtualKey) {
    case gui::win::VK_LEFT: nudgeCurBrick(-step, 0, shift); break;
    case gui::win::VK_RIGHT: nudgeCurBrick(step, 0, shift); break;
    case gui::win::VK_UP: nudgeCurBrick(0, -step, shift); break;
    case gui::win::VK_DOWN: nudgeCurBrick(0, step, shift); break;
    case gui::win::VK_DELETE: deleteCurBrick(); return true;
    default: return true;
  }
  showBrickStatus();
  return true;
}

bool PageDesign::keyNow(int virtualKey) {
  // Shift and Ctrl as they are now, not as the key event recorded them.
  const gui::ModifierKeys live = gui::modifierKeysNow();
  return key(virtualKey, live.shift, live.ctrl);
}

}  // namespace scada
