// Secrets (stored passwords) in the desktop keyring through QtKeychain.
// Nothing here ever writes a secret anywhere else: with no keyring to
// answer, a secret is simply not kept, and callers ask the user again.
#pragma once

#include <optional>
#include <string>

namespace plat {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret kept under `key`; nullopt when there is none or no keyring answers.
  virtual std::optional<std::string> Read(const std::string& key) = 0;
  // False when the secret could not be kept (no keyring).
  virtual bool Write(const std::string& key, const std::string& secret) = 0;
  virtual bool Remove(const std::string& key) = 0;
};

// The store every caller uses: the desktop keyring, unless a test put
// another in its place.
SecretStore& Secrets();
// Null puts the desktop keyring back.
void SetSecretStoreForTests(SecretStore* store);

// The service name the keyring files the secrets under, given by the
// application once at start ("plat" when it gives none).
void SetSecretService(std::string service);

}  // namespace plat
