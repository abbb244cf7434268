// The FTP host history: the hosts connected to, in the order first used,
// with their user names, and the last host, user name and password. Host
// and user names live in the settings; passwords only in the desktop
// keyring, so with no keyring a password is not kept and the user types it
// at the next connect.
#pragma once

#include <string>
#include <vector>

// One entry per index of the three lists, which are always of one length.
struct FtpHostHistory {
  std::vector<std::string> hosts, users, passwords;
  std::string lastHost, lastUser, lastPassword;
};

// Reads the history. A damaged profile whose user list is shorter than its
// host list gets empty user names for the missing entries.
void LoadFtpHostHistory(FtpHostHistory& history);
// Writes the host and user lists and the last values to the settings, and
// the last password to the keyring (nothing is written when there is none).
void SaveFtpHostHistory(const FtpHostHistory& history);

// The password the Anonymous button fills in: the setting
// ftp_anonymous_password, by default what anonymous FTP asks for.
std::string FtpAnonymousPassword();

// The keyring's key for the password of `user` on `host`.
std::string FtpPasswordKey(const std::string& host, const std::string& user);
