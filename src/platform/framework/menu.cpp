/*
 * Builds menus, accelerator tables and the string table from JSON in the Qt resources, and runs
 * context menus. A Menu is a plain tree of items in which each popup owns its submenu; loading
 * fills the tree, and the edit calls change it without touching Qt. A temporary QMenu is made from
 * the tree when a context menu is shown, and the chosen id goes back to the caller or is routed to
 * the owner as a command. Strings are read once, on first use, and shared by later lookups.
 */
#include "platform/framework/menu.h"

#include <QActionGroup>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <map>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/resource_json.h"
#include "platform/framework/window.h"

namespace plat {

// A missing file, malformed JSON and a root that is not an object all come back as an empty
// object, so callers need only test isEmpty(). Folder "menus" with id 129 reads
// ":/res/menus/129.json".
QJsonObject LoadResourceJson(const QString& folder, unsigned id) {
  QFile f(QString(":/res/%1/%2.json").arg(folder).arg(id));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

namespace {

// When set, it stands in for the QMenu in TrackPopupMenu, so no event loop runs there.
std::function<unsigned(const Menu&)> g_popupHook;

// Recurses once per submenu level. "separator" is tested first and wins over other keys, and
// "items" makes a popup even when its array is empty.
void ReadItems(Menu& menu, const QJsonArray& items) {
  for (const auto& v : items) {
    QJsonObject o = v.toObject();
    if (o.value("separator").toBool()) {
      menu.AppendMenu(MF_SEPARATOR);
    } else if (o.contains("items")) {
      auto sub = std::make_unique<Menu>();
      ReadItems(*sub, o.value("items").toArray());
      menu.AppendPopup(o.value("text").toString().toStdString(), std::move(sub));
    } else {
      unsigned flags = MF_STRING;
      if (o.value("grayed").toBool()) flags |= MF_GRAYED;
      if (o.value("checked").toBool()) flags |= MF_CHECKED;
      menu.AppendMenu(flags, static_cast<unsigned>(o.value("id").toInt()), o.value("text").toString().toStdString());
    }
  }
}

}  // namespace

Menu::Menu() = default;
Menu::~Menu() = default;

// Deep copy: submenus are cloned too, so editing the copy leaves this menu alone. MenuItem can't
// be copied because it owns its popup, so the fields are listed one by one and a new field must be
// added here as well.
std::unique_ptr<Menu> Menu::Clone() const {
  auto copy = std::make_unique<Menu>();
  copy->resourceId_ = resourceId_;
  for (const MenuItem& item : items_) {
    MenuItem c;
    c.id = item.id;
    c.text = item.text;
    c.separator = item.separator;
    c.enabled = item.enabled;
    c.checked = item.checked;
    c.radio = item.radio;
    if (item.popup) c.popup = item.popup->Clone();
    copy->items_.push_back(std::move(c));
  }
  return copy;
}

bool Menu::LoadMenu(unsigned resourceId) {
  items_.clear();
  QJsonObject o = LoadResourceJson("menus", resourceId);
  if (o.isEmpty()) return false;
  resourceId_ = resourceId;
  ReadItems(*this, o.value("items").toArray());
  return true;
}

unsigned Menu::GetMenuItemID(int index) const {
  if (index < 0 || index >= GetMenuItemCount()) return 0;
  const MenuItem& item = items_[index];
  return item.popup ? static_cast<unsigned>(-1) : item.id;
}

Menu* Menu::GetSubMenu(int index) const {
  if (index < 0 || index >= GetMenuItemCount()) return nullptr;
  return items_[index].popup.get();
}

// Depth-first, so the first match in menu order wins when an id occurs twice. Popups and
// separators are never returned. The pointer goes into a vector and is good only until items are
// added or removed.
MenuItem* Menu::FindItem(unsigned id) {
  for (MenuItem& item : items_) {
    if (item.popup) {
      if (MenuItem* found = item.popup->FindItem(id)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

// A position counts within this menu alone and may name a popup or separator; a command id is
// looked up through the submenus too.
MenuItem* Menu::ItemBy(unsigned idOrPos, unsigned flags) {
  if (flags & MF_BYPOSITION) return idOrPos < items_.size() ? &items_[idOrPos] : nullptr;
  return FindItem(idOrPos);
}

std::string Menu::GetMenuString(unsigned idOrPos, unsigned flags) const {
  MenuItem* item = const_cast<Menu*>(this)->ItemBy(idOrPos, flags);
  return item ? item->text : std::string();
}

void Menu::AppendMenu(unsigned flags, unsigned id, std::string_view text) {
  MenuItem item;
  item.separator = flags & MF_SEPARATOR;
  item.id = item.separator ? 0 : id;
  item.text = std::string(text);
  item.enabled = !(flags & (MF_GRAYED | MF_DISABLED));
  item.checked = flags & MF_CHECKED;
  items_.push_back(std::move(item));
}

void Menu::AppendPopup(std::string_view text, std::unique_ptr<Menu> popup) {
  MenuItem item;
  item.text = std::string(text);
  item.popup = std::move(popup);
  items_.push_back(std::move(item));
}

bool Menu::InsertMenu(unsigned position, unsigned flags, unsigned id, std::string_view text) {
  if (position > items_.size()) position = static_cast<unsigned>(items_.size());
  AppendMenu(flags & ~MF_BYPOSITION, id, text);
  // The new item was appended last; the rotation moves it to its place and keeps the others in
  // order. With A B C and position 1, A B C X becomes A X B C.
  std::rotate(items_.begin() + position, items_.end() - 1, items_.end());
  return true;
}

bool Menu::RemoveMenu(unsigned idOrPos, unsigned flags) {
  if (flags & MF_BYPOSITION) {
    if (idOrPos >= items_.size()) return false;
    items_.erase(items_.begin() + idOrPos);
    return true;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].popup && !items_[i].separator && items_[i].id == idOrPos) {
      items_.erase(items_.begin() + static_cast<long>(i));
      return true;
    }
    // Only command ids get this far, so the search goes on into submenus; a popup itself can be
    // removed by position only.
    if (items_[i].popup && items_[i].popup->RemoveMenu(idOrPos, flags)) return true;
  }
  return false;
}

bool Menu::ModifyMenu(unsigned idOrPos, unsigned flags, unsigned newId, std::string_view text) {
  MenuItem* item = ItemBy(idOrPos, flags);
  if (!item) return false;
  item->separator = flags & MF_SEPARATOR;
  item->id = newId;
  item->text = std::string(text);
  item->enabled = !(flags & (MF_GRAYED | MF_DISABLED));
  item->checked = flags & MF_CHECKED;
  return true;
}

int Menu::EnableMenuItem(unsigned idOrPos, unsigned flags) {
  MenuItem* item = ItemBy(idOrPos, flags);
  if (!item) return -1;
  int previous = item->enabled ? MF_ENABLED : MF_GRAYED;
  // MF_ENABLED is 0, so flags with neither the grayed nor the disabled bit enable the item.
  item->enabled = !(flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int Menu::CheckMenuItem(unsigned idOrPos, unsigned flags) {
  MenuItem* item = ItemBy(idOrPos, flags);
  if (!item) return -1;
  int previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
  item->checked = flags & MF_CHECKED;
  return previous;
}

// Builds a Qt menu for a context menu; the chosen action carries the id.
void FillQMenu(QMenu& qmenu, const Menu& menu);

void FillQMenu(QMenu& qmenu, const Menu& menu) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const MenuItem& item = menu.Item(i);
    QString text = QString::fromStdString(item.text);
    QString shortcut;
    // "&New\tCtrl+N" splits into "&New" and "Ctrl+N". Commands get the two joined again below,
    // while a submenu title keeps only the part before the tab.
    if (int tab = text.indexOf('\t'); tab >= 0) {
      shortcut = text.mid(tab + 1);
      text = text.left(tab);
    }
    if (item.separator) {
      qmenu.addSeparator();
    } else if (item.popup) {
      QMenu* sub = qmenu.addMenu(text);
      FillQMenu(*sub, *item.popup);
    } else {
      QAction* a = qmenu.addAction(shortcut.isEmpty() ? text : text + '\t' + shortcut);
      a->setData(item.id);
      a->setEnabled(item.enabled);
      // A radio item stays checkable even while it is unchecked.
      a->setCheckable(item.checked || item.radio);
      a->setChecked(item.checked);
    }
  }
}

// Zero means nothing was chosen, so an item whose id is 0 counts as dismissed. The QMenu is gone
// before the command is routed, and without an owner the id is only returned.
unsigned Menu::TrackPopupMenu(unsigned flags, Point screenPoint, Window* owner) {
  unsigned chosen = 0;
  if (g_popupHook) {
    chosen = g_popupHook(*this);
  } else {
    QMenu qmenu;
    FillQMenu(qmenu, *this);
    if (QAction* a = qmenu.exec(QPoint(screenPoint.x, screenPoint.y))) chosen = a->data().toUInt();
  }
  if (chosen == 0 || (flags & TPM_RETURNCMD)) return chosen;
  // The hook may answer with any id; one that is absent or disabled here is dropped, but only
  // after the TPM_RETURNCMD return above.
  if (MenuItem* item = FindItem(chosen); !item || !item->enabled) return 0;
  if (owner) RouteCommandFrom(owner, chosen);
  return chosen;
}

void SetPopupMenuHookForTests(std::function<unsigned(const Menu&)> hook) { g_popupHook = std::move(hook); }

// Replaces all keys, including those put in by Add, and leaves the table empty on failure.
bool AccelTable::Load(unsigned resourceId) {
  keys_.clear();
  QJsonObject o = LoadResourceJson("accelerators", resourceId);
  if (o.isEmpty()) return false;
  for (const auto& v : o.value("keys").toArray()) {
    QJsonObject k = v.toObject();
    keys_.push_back({k.value("key").toString().toStdString(), static_cast<unsigned>(k.value("id").toInt())});
  }
  return true;
}

namespace {

const std::map<unsigned, std::string>& StringTable() {
  static const std::map<unsigned, std::string> table = [] {
    std::map<unsigned, std::string> t;
    QDir dir(":/res/strings");
    // The framework's own defaults first, so the application's tables win.
    QStringList names = dir.entryList({"framework*.json"}, QDir::Files, QDir::Name);
    // The name check keeps framework files from being read a second time after the others, which
    // would undo the overrides. In plain name order "app.json" would come before "framework.json"
    // and lose to it.
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files, QDir::Name))
      if (!names.contains(name)) names << name;
    for (const QString& name : names) {
      QFile f(dir.filePath(name));
      if (!f.open(QIODevice::ReadOnly)) continue;
      QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
      for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = false;
        unsigned id = it.key().toUInt(&ok);
        // Later files overwrite earlier ones id by id; keys that aren't decimal numbers are
        // skipped.
        if (ok) t[id] = it.value().toString().toStdString();
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string LoadString(unsigned id) {
  auto it = StringTable().find(id);
  return it == StringTable().end() ? std::string() : it->second;
}

// Tells a missing id from one whose text is empty, which LoadString can't.
bool HasString(unsigned id) { return StringTable().count(id) != 0; }

}  // namespace plat
