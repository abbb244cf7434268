/*
 * Turns JSON descriptions of dialogs into DialogTemplate values and finds them by id. Parsing is
 * all or nothing: the first problem found fills a reason text and the half-built template is
 * dropped. Templates come from two maps, one filled at run time through RegisterDialogTemplate and
 * one read from the resources when a lookup first needs it. A lookup tries the run-time map first
 * and hands out a copy, so callers may change what they get.
 */
#include "platform/ui/dialog_template.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <utility>

#include "platform/ui/dialog.h"

namespace plat {
namespace {

// Names are matched exactly, case included. A kind without an entry here makes ParseControl reject
// it, and with it the whole template.
const std::pair<const char*, ControlKind> kKinds[] = {
  {"static", ControlKind::Static}, {"edit", ControlKind::Edit}, {"button", ControlKind::Button},
  {"defbutton", ControlKind::DefButton}, {"check", ControlKind::Check},
  {"radio", ControlKind::Radio}, {"groupbox", ControlKind::GroupBox},
  {"combo-dropdown", ControlKind::ComboDropDown}, {"combo-droplist", ControlKind::ComboDropList},
  {"combo-simple", ControlKind::ComboSimple}, {"listbox", ControlKind::ListBox},
  {"hscroll", ControlKind::HScroll}, {"vscroll", ControlKind::VScroll},
  {"ownerdraw-static", ControlKind::OwnerDrawStatic},
  {"ownerdraw-button", ControlKind::OwnerDrawButton}, {"picture", ControlKind::Picture},
  {"progress", ControlKind::Progress}, {"slider", ControlKind::Slider},
  {"spin", ControlKind::Spin}, {"listctrl", ControlKind::ListCtrl},
  {"treectrl", ControlKind::TreeCtrl},
};

// "left" maps to 0 because there is no bit for it: the name is accepted but changes nothing.
const std::pair<const char*, unsigned> kStyles[] = {
  {"group", kGroup}, {"tabstop", kTabStop}, {"disabled", kDisabled}, {"hidden", kHidden},
  {"multiline", kMultiline}, {"password", kPassword}, {"number", kNumber},
  {"readonly", kReadOnly}, {"sort", kSort}, {"wantreturn", kWantReturn},
  {"vertical", kVertical}, {"autobuddy", kAutoBuddy}, {"setbuddyint", kSetBuddyInt},
  {"3state", kThreeState}, {"multiple", kMultiple}, {"noheader", kNoHeader},
  {"haslines", kHasLines}, {"hasbuttons", kHasButtons}, {"linesatroot", kLinesAtRoot},
  {"center", kCenter}, {"right", kRight}, {"left", 0}, {"frame", kFrame},
  {"editlabels", kEditLabels}, {"pathellipsis", kPathEllipsis},
};

// A missing or non-array value reads as an empty array and fails the size test. The position may
// be negative but the extent may not: [10, -2, 50, 14] passes, [10, 2, -1, 14] does not. On
// failure `out` may be partly filled.
bool ReadRect(const QJsonValue& v, int out[4]) {
  const QJsonArray a = v.toArray();
  if (a.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (!a[i].isDouble()) return false;
    out[i] = a[i].toInt();
  }
  return out[2] >= 0 && out[3] >= 0;
}

bool ParseControl(const QJsonObject& o, ControlTemplate& c, std::string& error) {
  const std::string kind = o.value("kind").toString().toStdString();
  bool found = false;
  for (const auto& [name, k] : kKinds) {
    if (kind == name) { c.kind = k; found = true; }
  }
  if (!found) { error = "unknown control kind \"" + kind + "\""; return false; }
  // Read before the rect so that the rect's error can name the control; a control without an id
  // gets IDC_STATIC.
  c.id = o.value("id").toInt(IDC_STATIC);
  c.text = o.value("text").toString().toStdString();
  int r[4];
  if (!ReadRect(o.value("rect"), r)) { error = "bad rect of control " + std::to_string(c.id); return false; }
  c.x = r[0]; c.y = r[1]; c.cx = r[2]; c.cy = r[3];
  for (const QJsonValue& s : o.value("styles").toArray()) {
    const std::string style = s.toString().toStdString();
    // A separate flag, since the bit found may be 0 ("left") and so cannot tell known from
    // unknown.
    bool known = false;
    for (const auto& [name, bit] : kStyles) {
      if (style == name) { c.styles |= bit; known = true; }
    }
    if (!known) { error = "unknown style \"" + style + "\""; return false; }
  }
  return true;
}

// Adds to `bits` as it goes, so after a failure some may already be set; the caller then discards
// the template.
bool ParseDialogStyles(const QJsonArray& styles, unsigned& bits, std::string& error) {
  for (const QJsonValue& v : styles) {
    const QString style = v.toString();
    if (style == "popup") bits |= kDialogPopup;
    else if (style == "center") bits |= kDialogCenter;
    else { error = "unknown dialog style \"" + style.toStdString() + "\""; return false; }
  }
  return true;
}

// Built on first use, so registering works however early it happens.
std::map<int, DialogTemplate>& Registered() {
  static std::map<int, DialogTemplate> templates;
  return templates;
}

// Templates compiled in as resources, read once.
const std::map<int, DialogTemplate>& ResourceTemplates() {
  // Files are read in name order and a later one with the same id replaces the earlier. A file
  // that does not parse is only warned about, so the others still load.
  static const std::map<int, DialogTemplate> templates = [] {
    std::map<int, DialogTemplate> found;
    QDir dir(":/res/dialogs");
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = file.readAll();
      std::string error;
      if (auto t = ParseDialogTemplate(std::string_view(bytes.constData(), bytes.size()), &error))
        found[t->id] = std::move(*t);
      else
        qWarning("dialog template %s: %s", qPrintable(name), error.c_str());
    }
    return found;
  }();
  return templates;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view json, std::string* error) {
  // Doubles as the failure flag: every path that gives up must leave text here, or the incomplete
  // template is returned as good.
  std::string why;
  QJsonParseError parseError;
  // The length is passed along because a string_view need not end in a zero byte.
  const QJsonDocument doc = QJsonDocument::fromJson(
      QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
  DialogTemplate t;
  if (!doc.isObject()) {
    why = parseError.errorString().toStdString();
  } else {
    const QJsonObject o = doc.object();
    // 0 stands for an absent id, so usable ids start at 1.
    t.id = o.value("id").toInt(0);
    t.caption = o.value("caption").toString().toStdString();
    const QJsonObject font = o.value("font").toObject();
    // Keys that are absent leave the defaults set in DialogTemplate.
    if (font.contains("face")) t.fontFace = font.value("face").toString().toStdString();
    if (font.contains("size")) t.fontSize = font.value("size").toInt(8);
    const QJsonArray size = o.value("size").toArray();
    if (t.id <= 0) why = "missing id";
    else if (size.size() != 2) why = "missing size";
    else if (ParseDialogStyles(o.value("styles").toArray(), t.styles, why)) {
      t.cx = size[0].toInt();
      t.cy = size[1].toInt();
      for (const QJsonValue& v : o.value("controls").toArray()) {
        ControlTemplate c;
        if (!ParseControl(v.toObject(), c, why)) break;
        t.controls.push_back(std::move(c));
      }
    }
  }
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  return t;
}

std::optional<DialogTemplate> FindDialogTemplate(int id) {
  // A registered template hides a resource one with the same id, and the resources are not read
  // when it is found here.
  if (auto it = Registered().find(id); it != Registered().end()) return it->second;
  const auto& res = ResourceTemplates();
  if (auto it = res.find(id); it != res.end()) return it->second;
  return std::nullopt;
}

bool RegisterDialogTemplate(std::string_view json) {
  auto t = ParseDialogTemplate(json);
  if (!t) return false;
  // Replaces an earlier registration of the same id; text that fails to parse has already returned
  // and leaves the earlier one in place.
  Registered()[t->id] = std::move(*t);
  return true;
}

// Does the full lookup, so it may be what triggers the reading of the resources.
bool HasDialogTemplate(int templateId) { return FindDialogTemplate(templateId).has_value(); }

}  // namespace plat
