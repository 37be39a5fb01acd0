// Accelerator table 128.
#include "browser/menus/accelerators.h"

namespace browser::menus {

namespace {
constexpr AcceleratorUse kRun = AcceleratorUse::Run, kFocus = AcceleratorUse::LeaveToFocus;
constexpr int kF4 = vk::kF1 + 3, kF5 = vk::kF1 + 4, kF6 = vk::kF1 + 5;
}  // namespace

//                                  ctrl   shift  alt    key           command
const Accelerator kAccelerators[20] = {
    {false, false, true,  kF4,          57665, kRun},   // exit
    {true,  false, false, kF4,          32867, kRun},   // close the current page
    {true,  false, false, 'C',          57634, kFocus}, // copy
    {true,  false, false, vk::kInsert,  57634, kFocus},
    {false, true,  false, vk::kDelete,  57635, kFocus}, // cut
    {true,  false, false, 'X',          57635, kFocus},
    {true,  false, false, 'V',          57637, kFocus}, // paste
    {false, true,  false, vk::kInsert,  57637, kFocus},
    {false, false, true,  vk::kBack,    57643, kFocus}, // undo
    {true,  false, false, 'Z',          57643, kFocus},
    {true,  false, false, 'O',          32788, kRun},   // open a page file
    {true,  false, false, 'P',          57607, kRun},   // print
    {false, false, true,  vk::kLeft,    32772, kRun},   // back
    {false, false, true,  vk::kRight,   32775, kRun},   // forward
    {true,  false, false, 'N',          32792, kRun},   // navigation bar
    {true,  false, false, kF6,          32910, kRun},   // next page
    {false, true,  false, kF6,          32911, kRun},   // previous page
    {true,  false, false, 'S',          32861, kRun},   // save the current page
    {false, false, false, kF5,          32777, kRun},   // refresh (the menu's "F5")
    {false, false, true,  vk::kHome,    32796, kRun},   // home (the menu's "Alt+Home")
};

std::optional<Accelerator> findAccelerator(const KeyMessage& m) {
  if (m.kind != KeyKind::KeyDown && m.kind != KeyKind::SysKeyDown) return std::nullopt;
  for (const Accelerator& row : kAccelerators)
    if (row.key == m.code && row.ctrl == m.mods.ctrl && row.shift == m.mods.shift &&
        row.alt == m.mods.alt)
      return row;
  return std::nullopt;
}

}  // namespace browser::menus
