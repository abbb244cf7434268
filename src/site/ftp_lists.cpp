/*
 * Fills and sorts the FTP lists and does the path arithmetic behind them. A list item carries a
 * number made of its kind and an index into a separate vector of names, so the vector and the
 * items have to be reset and filled together. A list is reset first, then filled, then sorted.
 */
#include "site/ftp_lists.h"

#include <strings.h>

#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"

// The kind decides before the name: folder "zeta" comes before file "Alpha". Names that differ
// just in case compare as equal.
int CompareFtpItems(intptr_t data1, intptr_t data2, const std::vector<std::string>& names) {
  const int kind1 = FtpItemKind(data1), kind2 = FtpItemKind(data2);
  if (kind1 != kind2) return kind1 < kind2 ? -1 : 1;
  return ::strcasecmp(FtpItemText(data1, names).c_str(), FtpItemText(data2, names).c_str());
}

std::string FtpItemText(intptr_t data, const std::vector<std::string>& names) {
  const size_t index = FtpItemIndex(data);
  return index < names.size() ? names[index] : std::string();
}

void ResetFtpList(plat::ListCtrl& list, std::vector<std::string>& names) {
  names.clear();
  list.DeleteAllItems();
  // ".." takes index 0, so real entries start at 1 and their data is greater than kFtpParentItem.
  names.push_back("..");
  const int item = list.InsertItem(0, "..", 1);
  list.SetItemData(item, kFtpParentItem);
}

bool AddFtpItem(plat::ListCtrl& list, std::vector<std::string>& names, const std::string& name, bool folder) {
  // Index 0xFFFF is the last that fits; one more would carry into the kind bits.
  if (names.size() >= kFtpMaxListEntries) return false;
  const size_t index = names.size();
  names.push_back(name);
  const int item = list.InsertItem(static_cast<int>(index), name, folder ? 1 : 0);
  // A file at index 3 gets 0x20003, a folder there 0x10003.
  list.SetItemData(item, static_cast<intptr_t>(index) + (folder ? kFtpFolderKind : kFtpFileKind));
  return true;
}

// Sorting moves the items but not the names, so the indexes in the item data stay valid.
void SortFtpList(plat::ListCtrl& list, const std::vector<std::string>& names) {
  list.SortItems([&names](intptr_t a, intptr_t b) { return CompareFtpItems(a, b, names); });
}

void LoadFtpIcons(plat::ImageList& images) {
  // Filled once: a second call must not append the strip again.
  if (images.GetImageCount() == 0) images.AddBitmapStrip(":/res/bitmaps/288.png", 0xFFFFFF);
}

void SetUpFtpList(plat::ListCtrl& list, plat::ImageList& images) {
  list.SetImageList(&images, plat::LVSIL_SMALL);
  list.SetSingleSelection(true);
  if (list.GetColumnCount() == 0) list.InsertColumn(0, "Directory", plat::LVCFMT_LEFT, list.GetClientRect().Width());
}

// -1 differs from the 0 of "..", so a caller can exclude both with one comparison against
// kFtpParentItem.
intptr_t SelectedFtpItem(const plat::ListCtrl& list) {
  const int item = list.GetNextItem(-1, plat::LVNI_SELECTED);
  return item < 0 ? -1 : list.GetItemData(item);
}

void FtpMessage(const std::string& text) { plat::MessageBox(text, plat::ApplicationTitle(), plat::MB_OK); }

void RemoteParentPath(std::string& folder) {
  const size_t p = folder.rfind('/');
  if (p == std::string::npos) return;
  folder = p > 0 ? folder.substr(0, p) : "/";
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  // "/" and "a" give "/a", "/pub" and "a" give "/pub/a"; an empty folder counts as the root.
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// From "/pub/html", the text "../img/./a" is joined to "/pub/html/../img/./a"; ".." removes "html"
// and "." is skipped, which leaves "/pub/img/a". A ".." at the root has nothing to remove and is
// ignored.
std::string ResolveRemoteFolder(const std::string& current, const std::string& text) {
  const std::string joined = !text.empty() && text[0] == '/' ? text : PathInFolder(current, text);
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    // After the last part this lies past the end of the text and ends the loop. Doubled or
    // trailing slashes yield empty parts, which are skipped.
    start = end + 1;
  }
  std::string folder;
  for (const std::string& part : parts) folder += "/" + part;
  return folder.empty() ? "/" : folder;
}

// "/web/html" becomes "/web" (true); "x/y/z.htm" becomes "x/y" (true); "/x"
// and "/" stay and give false. A trailing separator is dropped first.
bool StripLastPathComponent(std::string& path) {
  const size_t n = path.size();
  if (n == 0) return false;
  if (path.back() == '\\' || path.back() == '/') path.pop_back();
  const size_t b = path.rfind('\\'), s = path.rfind('/');
  const long lb = b == std::string::npos ? -1 : static_cast<long>(b);
  const long ls = s == std::string::npos ? -1 : static_cast<long>(s);
  long cut;
  // The later of the two separators wins: "x\y/z" is cut at 3 and becomes "x\y".
  if (ls > lb && ls > 0) cut = ls;
  else if (lb > 0) cut = lb;
  else return false;
  path.resize(static_cast<size_t>(cut));
  return static_cast<long>(n) - 1 > cut;
}
