// Crawling a generated loopback site of 5,000 pages with 20 links each,
// beside `wget -r` of the same site in the same run; and loading and saving a
// site tree file of 20,000 pages.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "site/site_driver.h"
#include "site/site_tree.h"

namespace {

namespace fs = std::filesystem;
constexpr int kPages = 5000;
constexpr int kLinks = 20;

class QuietHost : public SiteDriverHost {
 public:
  void ShowProgress(bool, const std::string&, int, int) override {}
  void CloseProgress() override {}
  void Message(const std::string&) override {}
  void UpdateAllViews() override {}
};

// The generated site and a loopback server for it, made once per run.
struct LoopbackSite {
  fs::path root;
  pid_t pid = -1;
  std::string url;
  LoopbackSite() {
    std::string base = (fs::temp_directory_path() / "pvbench-site-XXXXXX").string();
    root = mkdtemp(base.data());
    fs::create_directory(root / "site");
    for (int i = 0; i < kPages; ++i) {
      std::ofstream page(root / "site" / ("p" + std::to_string(i) + ".htm"));
      page << "<html><head><title>Page " << i << "</title></head><body>";
      for (int k = 0; k < kLinks; ++k) page << "<a href=p" << (i * 7 + k * 13 + 1) % kPages << ".htm>link</a> ";
      page << "</body></html>";
    }
    int out[2];
    if (pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      const std::string script = std::string(PV_TEST_SERVERS) + "/http_server.py";
      const std::string rootArg = (root / "site").string();
      execlp("python3", "python3", script.c_str(), "--root", rootArg.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char line[32] = {};
    FILE* f = fdopen(out[0], "r");
    if (f && fgets(line, sizeof line, f)) url = "http://127.0.0.1:" + std::to_string(std::atoi(line));
  }
  ~LoopbackSite() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

LoopbackSite& Site() {
  static LoopbackSite site;
  return site;
}

void BM_CrawlLoopbackSite(benchmark::State& state) {
  LoopbackSite& site = Site();
  size_t pages = 0;
  for (auto _ : state) {
    SiteSession s;
    QuietHost host;
    s.m_strStartPage = site.url + "/p0.htm";
    s.StartCrawl(&host, s.m_strStartPage);
    RunCrawlToEnd(s, host);
    pages += s.m_mapPageLinks.size();
  }
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CrawlLoopbackSite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_WgetLoopbackSite(benchmark::State& state) {
  LoopbackSite& site = Site();
  size_t pages = 0;
  for (auto _ : state) {
    const fs::path out = site.root / "wget";
    fs::remove_all(out);
    const std::string command = "wget -q -r -l inf -np -P '" + out.string() + "' '" + site.url + "/p0.htm'";
    if (std::system(command.c_str()) != 0) state.SkipWithError("wget failed");
    for (const auto& entry : fs::recursive_directory_iterator(out)) pages += entry.is_regular_file();
  }
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WgetLoopbackSite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

SiteTree BigTree() {
  SiteTree t;
  t.m_strStartPage = "/site/p0.htm";
  for (int i = 0; i < 20000; ++i) {
    const std::string key = "/site/p" + std::to_string(i) + ".htm";
    const size_t index = t.RecordPage(key);
    for (int k = 0; k < kLinks; ++k) {
      t.m_arrLinkLists[index]->links.push_back("/site/p" + std::to_string((i * 7 + k * 13) % 20000) + ".htm");
      t.m_arrKindLists[index]->kinds.push_back(LINK_KIND_PLAIN);
    }
    t.m_mapPageFlags[key] = 0;
    t.m_mapTitles[key] = "Page " + std::to_string(i);
  }
  return t;
}

void BM_SaveAndLoadSiteFile20000(benchmark::State& state) {
  const SiteTree tree = BigTree();
  const std::string path = (fs::temp_directory_path() / ("pvbench-site-" + std::to_string(getpid()) + ".pvm")).string();
  for (auto _ : state) {
    SiteTree loaded;
    if (!SaveSiteTreeFile(path, tree) || !LoadSiteTreeFile(path, loaded)) state.SkipWithError("site file failed");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAndLoadSiteFile20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
