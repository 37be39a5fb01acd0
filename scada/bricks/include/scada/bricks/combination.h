// ScadaBrick_Combination: the group brick, an inner node of a page's brick tree. It owns its
// sons in order (the order of painting, of the design text and of most searches), builds
// them from its object's "sons", lays them out in its content rectangle, paints them, finds
// bricks by name, control id, child window and point, and writes their design sections.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scada/bricks/brick.h"

class CtrlIdIndex;

class ScadaBrick_Combination : public ScadaBrick {
public:
  ScadaBrick_Combination();
  // Deletes the whole subtree (clearSons), then the base.
  ~ScadaBrick_Combination() override;

  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // Keeps the section path the sons are written under, then the base writer.
  bool writeDesignCode(const std::string& name, std::string& out) override;
  bool writeOwnDesignCode(std::string& out) override;
  void dragTo(int32_t x, int32_t y) override;
  void endDrag(int32_t x, int32_t y) override;
  int32_t getPageHwnd() override;
  scada::PageWindow* getPageWnd() override;
  // Builds the subtree from the object's "sons" (a later build appends). Answers 0 only
  // when the property value holds no object.
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override;
  void drawContent(gui::Dc& dc) override;
  void afterMove() override;
  void notify(int32_t code) override;
  // Added operations.
  virtual ScadaBrick* findByChildHwnd(int32_t hwnd);
  // The topmost brick whose hitTest (not forced) passes, searching group sons deeply; else
  // this group when its own hitTest passes; else null.
  virtual ScadaBrick* hitTestDeep(int32_t px, int32_t py);

  void addBrick(ScadaBrick* brick);
  // Takes the brick out of this group or the first nested group holding it (not deleted).
  bool removeBrick(ScadaBrick* brick);
  // Forgets the page window, unlinks every son and ends it as "delete" does (a son in the
  // life-cycle list keeps its memory for the values holding it; the others are destroyed).
  void clearSons();
  ScadaBrick* findByName(const std::string& brickName);
  ScadaBrick* findByCtrlId(int32_t ctrlId);
  // The id an HTML brick built under this group takes: the first from 1000 that no brick
  // under it answers (findByCtrlId). The group keeps the answers of the bricks under it from
  // the first time it is asked, as sons come and go through addBrick, removeBrick and
  // clearSons; an HTML brick tells of a new view itself (ctrlIdChanged). Other kinds count
  // from 2000 up and may make their controls again without telling, so before an answer
  // from 2000 up each of them under the group is asked again.
  int32_t firstFreeHtmlId();
  // `brick`, under the groups above it, may answer another control id now.
  static void ctrlIdChanged(ScadaBrick* brick);
  // As hitTestDeep with ptInBrick, and a group son holding the point answers itself when
  // none of its sons does.
  ScadaBrick* findBrickAt(int32_t px, int32_t py);
  // This group, then the sons from last to first, groups by their own collectBricks.
  int32_t collectBricks(std::vector<ScadaBrick*>& out);

  // The class of a design type name ("brick_line" ...), compared without regard to case;
  // a plain brick's code for any other name.
  static int32_t typeCodeOfName(const std::string& typeName);

  std::vector<ScadaBrick*> sons;        // owned
  scada::PageWindow* pageWnd = nullptr;  // not owned

protected:
  // Ending leaves the parent first, then lets the sons go.
  void endContent() noexcept override;

private:
  // The bricks under `top` (itself included) enter or leave the kept answers of this group
  // and of every group above it.
  void countSubtree(ScadaBrick* top, bool entering);
  void countAfresh();
  std::unique_ptr<CtrlIdIndex> htmlIds_;  // null until an HTML id is first asked of the group
  void readBindingData();
  std::string designPath_;  // the path of the section last written for this group
  void buildSon(scada::PageWindow* page, YUB_X& sonsObject, int32_t index);
};
