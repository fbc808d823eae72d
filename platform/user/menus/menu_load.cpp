// Menus and accelerator tables from resources and templates.
#include <algorithm>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/resource/accelerator_table.h"
#include "platform/resource/menu_template.h"
#include "platform/resource/resource_internal.h"
#include "platform/user/controls/controls.h"
#include "platform/user/menus/menu_model.h"

namespace menus {
namespace {

// Type numbers that go into the ResName key passed to FindResourceData, one for menu resources and
// one for accelerator tables.
constexpr WORD kMenuType = 4, kAcceleratorType = 9;
// Used as the length when a template pointer has no registered size, so the parser has to find the
// template's end itself and reads no more than this many bytes.
constexpr size_t kUnboundedTemplate = 1u << 20;

// Appends each item to the end of `menu` in template order, building each popup's children into a
// new popup menu first. It returns false at the first failed insertion; FromBytes then destroys
// the whole top menu.
bool Build(HMENU menu, const std::vector<resource::MenuItemTemplate>& items, bool extended) {
  for (const resource::MenuItemTemplate& t : items) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_SUBMENU;
    if (extended) {
      info.fType = t.flags;
      info.fState = t.state;
    } else {
      // The standard layout's option flags: MF_GRAYED/MF_DISABLED/MF_CHECKED
      // are states, the rest types.
      info.fType = t.flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED);
      // MF_GRAYED or MF_DISABLED both become MFS_GRAYED, and MF_CHECKED passes through because it
      // shares its bit with MFS_CHECKED. For example, flags MF_POPUP|MF_GRAYED give fType MF_POPUP
      // and fState MFS_GRAYED.
      info.fState = (t.flags & (MF_GRAYED | MF_DISABLED) ? MFS_GRAYED : 0) | (t.flags & MF_CHECKED);
      // A standard item with no text, no popup and id 0 can only be a separator.
      if (t.text.empty() && !t.popup && t.id == 0) info.fType |= MFT_SEPARATOR;
    }
    info.wID = t.id;
    info.dwTypeData = const_cast<LPWSTR>(t.text.c_str());
    if (t.popup) {
      info.hSubMenu = CreatePopupMenu();
      if (!Build(info.hSubMenu, t.children, extended)) return false;
    }
    // Position -1 together with TRUE (by position) appends, which keeps the template's order.
    if (!InsertMenuItemW(menu, static_cast<UINT>(-1), TRUE, &info)) return false;
  }
  return true;
}

// Parses the template and then builds it. Bad bytes set ERROR_INVALID_DATA. If the build fails,
// the partly built menu is destroyed so no handle is left behind.
HMENU FromBytes(std::span<const uint8_t> bytes) {
  resource::MenuTemplate t;
  if (!resource::ParseMenuTemplate(bytes, t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HMENU menu = CreateMenu();
  if (!Build(menu, t.items, t.extended)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

HMENU Load(HINSTANCE instance, const std::optional<resource::ResName>& name) {
  // KeyFromW/KeyFromA give no key for this name, so the load fails with ERROR_INVALID_PARAMETER.
  // If the lookup finds nothing, null is returned and the error that FindResourceData set is left
  // as it is.
  if (!name) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  const auto data = resource::FindResourceData(instance, resource::ResName{kMenuType, {}}, *name);
  return data ? FromBytes(*data) : nullptr;
}

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

// Parsed entries are turned into ACCEL and passed to CreateAcceleratorTableW, so loaded and
// created tables are the same kind of handle. A table with no entries fails there with
// ERROR_INVALID_PARAMETER, because its count is 0.
HACCEL LoadTable(HINSTANCE instance, const std::optional<resource::ResName>& name) {
  if (!name) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  const auto data = resource::FindResourceData(instance, resource::ResName{kAcceleratorType, {}}, *name);
  if (!data) return nullptr;
  std::vector<resource::AcceleratorEntry> parsed;
  if (!resource::ParseAcceleratorTable(*data, parsed)) return SetLastError(ERROR_INVALID_DATA), nullptr;
  std::vector<ACCEL> entries;
  for (const auto& e : parsed) entries.push_back(ACCEL{e.flags, e.key, e.command});
  return CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
}

}  // namespace

// Returns null for a handle that is not a live accelerator table. The shared pointer keeps the
// entries alive while a caller reads them, even if the handle is destroyed in the meantime.
std::shared_ptr<std::vector<ACCEL>> FindAccelerators(HACCEL table) {
  return handles::Lookup<std::vector<ACCEL>>(table, HandleKind::Accelerator);
}

}  // namespace menus

using namespace menus;

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) { return Load(instance, resource::KeyFromW(name)); }
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) { return Load(instance, resource::KeyFromA(name)); }

HMENU LoadMenuIndirectW(const void* menuTemplate) {
  if (!menuTemplate) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  std::span<const uint8_t> bytes = resource::RegisteredDataFrom(menuTemplate);
  // A pointer that is not registered data has no known size, so the parser may read up to
  // kUnboundedTemplate bytes from it.
  if (bytes.empty()) bytes = {static_cast<const uint8_t*>(menuTemplate), kUnboundedTemplate};
  return FromBytes(bytes);
}

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
  if (!entries || count <= 0) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  // The caller's array is copied, so the caller may free it as soon as this returns.
  auto table = std::make_shared<std::vector<ACCEL>>(entries, entries + count);
  return handles::Create<HACCEL>(HandleKind::Accelerator, table);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  // Take removes the handle. It fails for an unknown handle or for a handle of another kind.
  if (!handles::Take<std::vector<ACCEL>>(table, HandleKind::Accelerator)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count) {
  auto t = FindAccelerators(table);
  if (!t) return SetLastError(ERROR_INVALID_ACCEL_HANDLE), 0;
  // With no buffer, `count` is ignored and the table's size is returned.
  if (!entries) return static_cast<int>(t->size());
  // Copies min(count, size) entries: a table of 5 with count 3 copies 3 and returns 3. A negative
  // count makes n negative, so the loop is skipped and 0 is returned.
  const int n = std::min(count, static_cast<int>(t->size()));
  for (int i = 0; i < n; ++i) entries[i] = (*t)[static_cast<size_t>(i)];
  return std::max(n, 0);
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) { return LoadTable(instance, resource::KeyFromW(name)); }
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) { return LoadTable(instance, resource::KeyFromA(name)); }

namespace {

// A popup on the way from a menu bar down to a command: the popup and its
// place in the menu that holds it.
struct PopupStep {
  HMENU popup;
  WORD position;
};

// The popups a person opens, in order, to reach command `id` of `menu`;
// empty when no popup of the menu holds it (or it sits on the bar itself).
std::vector<PopupStep> PathToCommand(HMENU menu, UINT id, int depth = 0) {
  std::shared_ptr<Menu> m = Find(menu);
  // The depth cap ends the search in chains of submenus deeper than 16, including chains that lead
  // back to themselves.
  if (!m || depth > 16) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    const HMENU sub = m->items[i].submenu;
    if (!sub) continue;
    std::shared_ptr<Menu> inner = Find(sub);
    if (!inner) continue;
    // Only direct command items count. A popup item that carries the same id does not.
    const bool holds = std::any_of(inner->items.begin(), inner->items.end(),
                                   [id](const MenuItem& item) { return !item.submenu && item.id == id; });
    // Deeper popups are searched only when this popup does not hold the command itself. The first
    // popup in item order that leads to it wins.
    std::vector<PopupStep> below = holds ? std::vector<PopupStep>{} : PathToCommand(sub, id, depth + 1);
    if (!holds && below.empty()) continue;
    // Prepending gives the order bar-to-command, e.g. File's popup at position 0 and then Recent's
    // popup at its place inside File.
    below.insert(below.begin(), PopupStep{sub, static_cast<WORD>(i)});
    return below;
  }
  return {};
}

}  // namespace

int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG msg) {
  auto t = FindAccelerators(table);
  if (!t || !msg || !IsWindow(window)) return 0;
  // Virtual-key entries can only match key-down messages, and the other entries can only match
  // character messages; both compare `key` with wParam.
  const bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key && !character) return 0;
  // GetKeyState is negative while a key is down, so this builds the FSHIFT/FCONTROL/FALT bits that
  // are held now.
  const BYTE held = (GetKeyState(VK_SHIFT) < 0 ? FSHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? FCONTROL : 0) |
                    (GetKeyState(VK_MENU) < 0 ? FALT : 0);
  for (const ACCEL& a : *t) {
    const bool virtualKey = (a.fVirt & FVIRTKEY) != 0;
    if (virtualKey != key || a.key != msg->wParam) continue;
    // Virtual keys match the modifiers exactly; characters are what was typed.
    if (virtualKey && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != held) continue;
    // A character entry that needs Alt is skipped without Alt. Shift and Control are not checked
    // for character entries.
    if (!virtualKey && (a.fVirt & FALT) && !(held & FALT)) continue;
    // A command of the window's menu that is disabled is not sent. The
    // owner first brings the menu up to date, as when a person opens it:
    // the states the menu showed when it was last open may be stale (Redo
    // greyed then, with something to redo since).
    if (HMENU menu = GetMenu(window)) {
      if (const std::vector<PopupStep> path = PathToCommand(menu, a.cmd); !path.empty()) {
        // WM_INITMENU comes first, then WM_INITMENUPOPUP for each popup from the outer one inward.
        // The low word carries the popup's position and the high word is FALSE.
        SendMessageW(window, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        for (const PopupStep& step : path)
          SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.popup), MAKELONG(step.position, FALSE));
        // The owner may destroy the window while it handles these messages. The key is then
        // counted as translated and no command is sent.
        if (!IsWindow(window)) return 1;
      }
      const UINT state = GetMenuState(menu, a.cmd, MF_BYCOMMAND);
      // -1 means the command is not in the menu, and it is still sent. A greyed command consumes
      // the key (returns 1) without being sent.
      if (state != static_cast<UINT>(-1) && (state & MFS_GRAYED)) return 1;
    }
    // A high word of 1 in wParam marks the WM_COMMAND as coming from an accelerator.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
