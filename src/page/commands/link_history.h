#pragma once
// The link histories kept in the settings: web addresses (url_number,
// url%d, urldesc_number, urldesc%d) and e-mail addresses (email_number,
// email%d, emaildesc_number, emaildesc%d), each a list of targets with a
// parallel list of descriptions, read and written whole.

#include <string>
#include <vector>

#include "page/dialogs/link_dialogs.h"  // FindStringInArray

struct LinkHistory {
  std::vector<std::string> targets, descriptions;
};

LinkHistory LoadUrlHistory();
void SaveUrlHistory(const LinkHistory& history);
LinkHistory LoadEmailHistory();
void SaveEmailHistory(const LinkHistory& history);
