/*
 * Plays the desktop and the user for dialog tests. A map takes the place of the keyring, and the
 * answer functions register handlers on a responder, which act on a dialog once it is handed to
 * them. The list helpers then select and read rows by their first-column text.
 */
#include "ftp_test_support.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

#include "platform/ui/list_ctrl.h"
#include "site/ftp_dialogs.h"
#include "support/responder_gtest.h"

namespace ftptest {

std::optional<std::string> FakeSecretStore::Read(const std::string& key) {
  // A missing keyring and an unknown key both read as nullopt.
  if (!available) return std::nullopt;
  auto it = secrets.find(key);
  return it == secrets.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool FakeSecretStore::Write(const std::string& key, const std::string& secret) {
  if (!available) return false;
  secrets[key] = secret;
  return true;
}

bool FakeSecretStore::Remove(const std::string& key) { return available && secrets.erase(key) > 0; }

void AnswerConnect(plat::Responder& r, const std::string& host, const std::string& user, const std::string& password) {
  // Captures by copy, because the handler can run after this function's arguments are gone.
  r.Dialog(IDD_CONNECT_TO_SITE, [=](plat::Dialog& d) {
    d.SetDlgItemText(IDC_FTP_HOST, host);
    d.SetDlgItemText(IDC_FTP_USER, user);
    d.SetDlgItemText(IDC_FTP_PASSWORD, password);
    return plat::IDOK;
  });
}

void AnswerTransfer(plat::Responder& r, bool stop) {
  r.Dialog(IDD_FTP_TRANSFER, [stop](plat::Dialog& d) {
    // Cancelling does not skip the loop: a stopped transfer is also waited for until its dialog
    // ends.
    if (stop) d.ClickButton(plat::IDCANCEL);
    // The transfer's progress and end come back through the event loop.
    while (!d.IsEnded()) {
      // Without this call queued events would not be delivered, and the loop has no timeout.
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
  });
}

void AnswerText(plat::Responder& r, int templateId, const std::string& text) {
  r.Dialog(templateId, [=](plat::Dialog& d) {
    d.UserType(templateId == IDD_NEW_DIRECTORY || templateId == IDD_CHANGE_DIRECTORY ? 1520 : 1521, text);
    return plat::IDOK;
  });
}

void CancelText(plat::Responder& r, int templateId) {
  r.Dialog(templateId, [](plat::Dialog&) { return plat::IDCANCEL; });
}

bool SelectItem(plat::Dialog& dlg, int listId, const std::string& name) {
  plat::ListCtrl* list = dlg.GetListCtrl(listId);
  if (!list) return false;
  // Index -1 addresses every item, so an earlier selection is cleared even when no name matches.
  list->SetItemState(-1, 0, plat::LVIS_SELECTED);
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItemText(i, 0) == name) return list->SetItemState(i, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
  return false;
}

std::vector<std::string> ItemTexts(plat::Dialog& dlg, int listId) {
  std::vector<std::string> texts;
  plat::ListCtrl* list = dlg.GetListCtrl(listId);
  // A missing list gives an empty result.
  for (int i = 0; list && i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i, 0));
  return texts;
}

}  // namespace ftptest
