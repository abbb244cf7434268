// Helpers of the FTP dialog tests: a secret store in memory, scripted
// answers for the dialogs a publishing step asks, and list selection.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/secrets/secret_store.h"
#include "platform/ui/dialog.h"
#include "platform/ui/responder.h"

namespace ftptest {

// A keyring in memory; `available` false acts as a desktop without one.
class FakeSecretStore : public plat::SecretStore {
 public:
  FakeSecretStore() { plat::SetSecretStoreForTests(this); }
  ~FakeSecretStore() override { plat::SetSecretStoreForTests(nullptr); }
  std::optional<std::string> Read(const std::string& key) override;
  bool Write(const std::string& key, const std::string& secret) override;
  bool Remove(const std::string& key) override;

  bool available = true;
  std::map<std::string, std::string> secrets;
};

// Connect to Site answered with this host, user and password.
void AnswerConnect(plat::Responder& r, const std::string& host, const std::string& user = "tester",
                   const std::string& password = "secret");
// The progress of one transfer, run to its end (or, with `stop`, stopped at once).
void AnswerTransfer(plat::Responder& r, bool stop = false);
// A one-field dialog answered with this text (OK), or cancelled.
void AnswerText(plat::Responder& r, int templateId, const std::string& text);
void CancelText(plat::Responder& r, int templateId);

// Selects the item of list `listId` that shows `name`; false when none does.
bool SelectItem(plat::Dialog& dlg, int listId, const std::string& name);
// The texts of a list's items in their order.
std::vector<std::string> ItemTexts(plat::Dialog& dlg, int listId);

}  // namespace ftptest
