/*
 * Moves the FTP host history between the user settings and the secret store. Loading rebuilds the
 * password list by looking up each host and user pair, while saving writes just the last password,
 * so those of other hosts stay as stored.
 */
#include "site/ftp_history.h"

#include "platform/ini/ini_file.h"
#include "platform/secrets/secret_store.h"

namespace {

constexpr const char* kSection = "Settings";
// Anonymous FTP asks for something that looks like a mail address as the
// password; this is the usual stand-in when none is set.
constexpr const char* kDefaultAnonymousPassword = "anonymous@";

std::string StoredPassword(const std::string& host, const std::string& user) {
  if (host.empty()) return {};
  return plat::Secrets().Read(FtpPasswordKey(host, user)).value_or(std::string());
}

}  // namespace

std::string FtpPasswordKey(const std::string& host, const std::string& user) { return "ftp:" + user + "@" + host; }

void LoadFtpHostHistory(FtpHostHistory& history) {
  plat::IniFile& settings = plat::UserSettings();
  history.hosts = settings.ReadList(kSection, "ftp_number", "ftp");
  history.users = settings.ReadList(kSection, "ftpuser_number", "ftpuser");
  // This also cuts surplus user names; the loop below reads users by host index.
  history.users.resize(history.hosts.size());
  history.passwords.clear();
  for (size_t i = 0; i < history.hosts.size(); ++i)
    history.passwords.push_back(StoredPassword(history.hosts[i], history.users[i]));
  history.lastHost = settings.GetString(kSection, "ftplast");
  history.lastUser = settings.GetString(kSection, "ftpuserlast");
  history.lastPassword = StoredPassword(history.lastHost, history.lastUser);
}

void SaveFtpHostHistory(const FtpHostHistory& history) {
  plat::IniFile& settings = plat::UserSettings();
  settings.WriteList(kSection, "ftp_number", "ftp", history.hosts);
  settings.WriteList(kSection, "ftpuser_number", "ftpuser", history.users);
  settings.WriteString(kSection, "ftplast", history.lastHost);
  settings.WriteString(kSection, "ftpuserlast", history.lastUser);
  // An empty password leaves the stored one in place.
  if (!history.lastHost.empty() && !history.lastPassword.empty())
    plat::Secrets().Write(FtpPasswordKey(history.lastHost, history.lastUser), history.lastPassword);
}

std::string FtpAnonymousPassword() {
  plat::IniFile& settings = plat::UserSettings();
  // Tests for the key and not for an empty value, so a setting left empty on purpose gives an
  // empty password.
  if (!settings.HasKey(kSection, "ftp_anonymous_password")) return kDefaultAnonymousPassword;
  return settings.GetString(kSection, "ftp_anonymous_password");
}
