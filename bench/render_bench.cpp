// The terminal renderer: bytes sent (and time taken) for one character
// typed into a field of the logging screen, and for a full redraw of that
// screen, on the kinds of terminal the renderer knows. Last, the processor
// time a real program uses over 10 s while it waits at a prompt, run in a
// detached tmux pane (skipped without tmux).
#include <benchmark/benchmark.h>
#include <limits.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/startup.h"
#include "base/platform/real/screen_renderer.h"
#include "base/platform/sim/sim_platform.h"
#include "contest/core/program.h"

namespace kelvor {
namespace {

namespace fs = std::filesystem;

// The logging screen as the program draws it after the setup, taken from a
// run on the simulated platform.
const TextScreen& LoggingScreen() {
  static const TextScreen screen = [] {
    fs::path dir = fs::temp_directory_path() / ("kelvor-render-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    sim::SimPlatform sim;
    ProgramOptions options;
    options.dataDir = dir;
    options.backupDir = dir / "backup";
    options.helpDirs = {fs::path(KELVOR_DATADIR)};
    TextScreen shot;
    sim.keyboard.Type(" ");
    for (const char* v : {"TEST", "0", "FN20", "NC", "W4ABC"}) {
      sim.keyboard.Type(v);
      sim.keyboard.Type("\r");
    }
    Program p(sim.devices(), options);
    sim.keyboard.Then([&] { shot = p.screen.cells; });
    sim.keyboard.Type(Key::Ext(scan::F1 + 9));
    sim.keyboard.Type("y");
    RunProgram(p);
    fs::remove_all(dir);
    return shot;
  }();
  return screen;
}

RenderStyle StyleOf(int kind) {
  switch (kind) {
    case 0: return RenderStyle{};                         // tmux, screen: no erase
    case 1: return RenderStyle{true, true, false, true};  // xterm, kitty, rxvt
    case 2: return RenderStyle{true, false, true, true};  // Linux console
    default: return RenderStyle{false, true, false, true};  // monochrome
  }
}
const char* kStyleNames[] = {"tmux", "xterm", "console", "mono"};

// Typing a call sign into the call field: each refresh changes one cell and
// moves the cursor one to the right.
void BM_TypedCharacter(benchmark::State& state) {
  ScreenRenderer r(StyleOf(int(state.range(0))));
  TextScreen s = LoggingScreen();
  s.cursor = CursorState{20, 7, true, false};
  std::string out;
  r.Render(s, out);
  const std::string call = "W4ABC/R   ";
  size_t bytes = 0, refreshes = 0, i = 0;
  for (auto _ : state) {
    int col = 7 + int(i % call.size());
    s.Put(20, col, i / call.size() % 2 ? '_' : uint8_t(call[i % call.size()]), s.At(20, col).attr);
    s.cursor.col = col + 1 > 16 ? 7 : col + 1;
    out.clear();
    r.Render(s, out);
    bytes += out.size();
    ++refreshes;
    ++i;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_key"] = double(bytes) / double(refreshes);
  state.SetLabel(kStyleNames[state.range(0)]);
}
BENCHMARK(BM_TypedCharacter)->DenseRange(0, 3);

// A full redraw (start, resize, back from the shell).
void BM_FullRedraw(benchmark::State& state) {
  ScreenRenderer r(StyleOf(int(state.range(0))));
  const TextScreen& s = LoggingScreen();
  std::string out;
  for (auto _ : state) {
    r.Invalidate();
    out.clear();
    r.Render(s, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
  state.SetLabel(kStyleNames[state.range(0)]);
}
BENCHMARK(BM_FullRedraw)->DenseRange(0, 3);

// A refresh when nothing changed: what the wait loop costs each time round.
void BM_UnchangedRefresh(benchmark::State& state) {
  ScreenRenderer r(StyleOf(1));
  const TextScreen& s = LoggingScreen();
  std::string out;
  r.Render(s, out);
  for (auto _ : state) {
    out.clear();
    r.Render(s, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
}
BENCHMARK(BM_UnchangedRefresh);

std::string Run(const std::string& command) {
  std::string out;
  if (FILE* f = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    pclose(f);
  }
  return out;
}

// utime + stime of a process, in clock ticks.
long CpuTicks(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// Nanoseconds a process has run, from the scheduler's own count (finer
// than the clock ticks of utime and stime).
long long RunNanos(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}

// The real program waiting for 10 s: at the contest-name prompt (0), and
// in the band field of the logging screen with the clock on row 1 ticking
// each second (1).
void BM_WaitingProgramCpu(benchmark::State& state) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
    state.SkipWithError("tmux is not installed");
    return;
  }
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return state.SkipWithError("no /proc/self/exe");
  self[n] = 0;
  fs::path binary = fs::path(self).parent_path() / "kelvor";
  fs::path dir = fs::temp_directory_path() / ("kelvor-cpu-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string tmux = "env -u TMUX tmux -L kelvor-bench-" + std::to_string(getpid()) + " -f /dev/null ";
  for (auto _ : state) {
    std::system((tmux + "new-session -d -s b -x 80 -y 25 -c '" + dir.string() + "' '" +
                 binary.string() + "'").c_str());
    // Wait for the prompt, then measure.
    bool ready = false;
    for (int i = 0; i < 200 && !ready; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (Run(tmux + "capture-pane -p -t b").find("Press any key") != std::string::npos) {
        std::system((tmux + "send-keys -t b x").c_str());
        if (state.range(0) == 1)
          std::system((tmux + "send-keys -t b CPU Enter 0 Enter FN20 Enter NC Enter W4ABC Enter").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ready = Run(tmux + "capture-pane -p -t b")
                    .find(state.range(0) == 1 ? "4Find" : "Enter contest name") != std::string::npos;
      }
    }
    int pid = std::atoi(Run(tmux + "display-message -p -t b '#{pane_pid}'").c_str());
    // The pane may run a shell that runs the program.
    if (pid > 0 && Run("cat /proc/" + std::to_string(pid) + "/comm").rfind("kelvor", 0) != 0)
      pid = std::atoi(Run("cat /proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children").c_str());
    if (!ready || pid <= 0) {
      state.SkipWithError("the program did not come up in tmux");
      break;
    }
    long before = CpuTicks(pid);
    long long nsBefore = RunNanos(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    long after = CpuTicks(pid);
    long long nsAfter = RunNanos(pid);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = double(after - before) / double(sysconf(_SC_CLK_TCK));
    state.counters["cpu_seconds"] = cpu;
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["clock_ticks"] = double(after - before);
    if (nsBefore >= 0) state.counters["run_ms"] = double(nsAfter - nsBefore) / 1e6;
    std::system((tmux + "kill-server 2>/dev/null").c_str());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_WaitingProgramCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kelvor

BENCHMARK_MAIN();
