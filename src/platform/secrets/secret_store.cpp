#include "platform/secrets/secret_store.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace plat {

namespace {

std::string g_Service = "plat";
SecretStore* g_TestStore = nullptr;

// A keyring that does not answer within this time counts as absent for the
// rest of the run, so a stuck keyring daemon cannot hold the program.
constexpr int kKeyringWaitMs = 10000;
bool g_KeyringSilent = false;

// Runs one keychain job to its end. The jobs answer through the event
// loop; without an application object there is no keyring to reach.
bool RunJob(QKeychain::Job& job) {
  if (!QCoreApplication::instance() || g_KeyringSilent) return false;
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
  job.start();
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!finished) g_KeyringSilent = true;
  return finished && job.error() == QKeychain::NoError;
}

class DesktopKeyring : public SecretStore {
 public:
  std::optional<std::string> Read(const std::string& key) override {
    QKeychain::ReadPasswordJob job(QString::fromStdString(g_Service));
    job.setKey(QString::fromStdString(key));
    if (!RunJob(job)) return std::nullopt;
    return job.textData().toStdString();
  }
  bool Write(const std::string& key, const std::string& secret) override {
    QKeychain::WritePasswordJob job(QString::fromStdString(g_Service));
    job.setKey(QString::fromStdString(key));
    job.setTextData(QString::fromStdString(secret));
    return RunJob(job);
  }
  bool Remove(const std::string& key) override {
    QKeychain::DeletePasswordJob job(QString::fromStdString(g_Service));
    job.setKey(QString::fromStdString(key));
    return RunJob(job);
  }
};

}  // namespace

SecretStore& Secrets() {
  static DesktopKeyring keyring;
  return g_TestStore ? *g_TestStore : keyring;
}

void SetSecretStoreForTests(SecretStore* store) { g_TestStore = store; }

void SetSecretService(std::string service) { g_Service = std::move(service); }

}  // namespace plat
