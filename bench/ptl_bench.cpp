// The path translation pass to server form on a 1 MB page with 10,000
// links, against one `sed` pass making the same substitution on the same
// file in the same run. Both read the file and write the result; ours reads
// it as the program reads a page (one whole-file read), not through a
// string stream, whose copies cost more than the pass itself.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "page/commands/ptl_links.h"
#include "page/engine/paths.h"
#include "peer_cpu.h"
#include "platform/files/whole_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Page {
  fs::path root, in;
  Page() {
    std::string base = (fs::temp_directory_path() / "pvbench-ptl-XXXXXX").string();
    root = mkdtemp(base.data());
    in = root / "page.htm";
    std::string text = "<html><head><title>links</title></head><body>\n";
    const std::string filler(68, 'x');
    for (int i = 0; i < 10000; ++i)
      text += "<p>" + filler + " <img src=\"/web/img/p" + std::to_string(i) + ".gif\" alt=\"a\">\n";
    text += "</body></html>\n";
    std::ofstream(in, std::ios::binary) << text;
  }
  ~Page() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Page& ThePage() {
  static Page page;
  return page;
}

void BM_PtlPassToServer(benchmark::State& state) {
  Page& page = ThePage();
  static const std::vector<std::string> local{"/web/img"}, server{"/img"};
  LinkContext ctx;
  ctx.documentPath = "/pages/page.htm";
  ctx.ptlLocal = &local;
  ctx.ptlServer = &server;
  const LinkConverter convert = [&ctx](const std::string& link) { return MakeRelativePath(ctx, link); };
  const fs::path out = page.root / "ours.htm";
  for (auto _ : state) {
    std::string text;
    if (!plat::ReadWholeFile(page.in.string(), &text)) {
      state.SkipWithError("the page could not be read");
      break;
    }
    const std::string result = TranslateLinks(text, convert);
    std::ofstream(out, std::ios::binary) << result;
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(page.in));
}

void BM_SedPeer(benchmark::State& state) {
  Page& page = ThePage();
  const std::string out = (page.root / "sed.htm").string();
  const std::string in = page.in.string();
  const PeerCpuCounter peerCpu(state);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {"sed", "-e", "s#src=\"/web/img/#src=\"/img/#g", in};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sed", &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("sed could not be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  state.SetBytesProcessed(state.iterations() * fs::file_size(page.in));
}

BENCHMARK(BM_PtlPassToServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SedPeer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
