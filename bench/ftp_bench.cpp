// Sending and receiving a 100 MB file through the FTP session against the
// loopback server, beside the curl command line moving the same file to
// the same server in the same run.
//
// curl runs as a child process: its processor time is not in the CPU
// column but in the counter peer_cpu_ms. Ours is about half of curl's
// (a download: 100-130 ms against 180-260). The wall times are mostly
// waiting: for the Python server on the data connection and for the disk.
// A download also writes a temporary file and renames it over the target,
// so that a failed one leaves the old file whole; on ext4, renaming over
// the previous 100 MB download costs 50-115 ms (the old file's blocks are
// freed and the new one is put on its way to the disk), where curl writes
// into the target itself. On a loaded machine the wall times swing more
// than the two differ; on tmpfs (TMPDIR=/dev/shm) they are within 1.2x.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "peer_cpu.h"
#include "platform/net/ftp_session.h"

namespace {

namespace fs = std::filesystem;
constexpr int64_t kBytes = int64_t(100) << 20;

// The file and a loopback server for it, made once per run.
struct LoopbackFtp {
  fs::path root, local;
  pid_t pid = -1;
  int port = 0;
  LoopbackFtp() {
    std::string base = (fs::temp_directory_path() / "pvbench-ftp-XXXXXX").string();
    const fs::path top = mkdtemp(base.data());
    root = top / "server";
    local = top / "local";
    fs::create_directories(root);
    fs::create_directories(local);
    {
      std::ofstream f(local / "big.bin", std::ios::binary);
      std::string block(1 << 20, '\0');
      for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 % 251);
      for (int64_t i = 0; i < kBytes; i += static_cast<int64_t>(block.size())) f.write(block.data(), block.size());
    }
    fs::copy_file(local / "big.bin", root / "big.bin");
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      const std::string script = std::string(PV_TEST_SERVERS) + "/ftp_server.py";
      const std::string rootArg = root.string();
      execl("/usr/bin/python3", "python3", script.c_str(), "--root", rootArg.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char line[32] = {};
    FILE* f = fdopen(out[0], "r");
    if (f && std::fgets(line, sizeof line, f)) port = std::atoi(line);
    if (f) std::fclose(f);
  }
  ~LoopbackFtp() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root.parent_path(), ec);
  }
  std::string CurlBase() const { return "curl -s -S -u tester:secret ftp://127.0.0.1:" + std::to_string(port) + "/"; }
};

LoopbackFtp& Site() {
  static LoopbackFtp site;
  return site;
}

bool Connect(plat::FtpSession& session) {
  std::string folder;
  return session.Connect({"127.0.0.1", Site().port, "tester", "secret"}, &folder) == plat::FtpResult::kOk;
}

void Report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_FtpUpload100MB(benchmark::State& state) {
  plat::FtpSession session;
  if (!Connect(session)) return state.SkipWithError("no connection");
  for (auto _ : state)
    if (session.Upload((Site().local / "big.bin").string(), "/up.bin", {}) != plat::FtpResult::kOk)
      state.SkipWithError("upload failed");
  Report(state);
}
BENCHMARK(BM_FtpUpload100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CurlUpload100MB(benchmark::State& state) {
  const std::string command = Site().CurlBase() + "up_curl.bin -T '" + (Site().local / "big.bin").string() + "'";
  PeerCpuCounter peer(state);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  Report(state);
}
BENCHMARK(BM_CurlUpload100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FtpDownload100MB(benchmark::State& state) {
  plat::FtpSession session;
  if (!Connect(session)) return state.SkipWithError("no connection");
  for (auto _ : state)
    if (session.Download("/big.bin", (Site().local / "down.bin").string(), {}) != plat::FtpResult::kOk)
      state.SkipWithError("download failed");
  Report(state);
}
BENCHMARK(BM_FtpDownload100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CurlDownload100MB(benchmark::State& state) {
  const std::string command = Site().CurlBase() + "big.bin -o '" + (Site().local / "down_curl.bin").string() + "'";
  PeerCpuCounter peer(state);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  Report(state);
}
BENCHMARK(BM_CurlDownload100MB)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
