/*
 * Runs a batch of games as child processes and condenses their dumps into one Markdown report. Run
 * writes a scenario file for each stage, input mode and seed, starts this same executable on each,
 * then reads the JSON dumps back. The seeds of one mode are reduced to one Stats, which feeds the
 * stage's table row and the summary counters. Commands, dumps and the reading loop are matched by
 * position alone, so their loops must change together.
 */
#include "game/StageReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "platform/ChildProcess.h"
#include "platform/FileIO.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

struct Play {
  std::string result = "failed";  // no dump: the play did not run
  int scored = 0, peak = 0;
  double seconds = 0;
  double frameMedian = 0, frameP95 = 0, frameMax = 0;  // ms
};

struct Row {
  std::string path;
  std::vector<Play> bot, none;
};

// The keys must match those StagePlay::Summary writes. A missing file, unparsable text or a dump
// without "play" gives the default Play, so a process that left no dump appears as "failed" with
// zeros instead of stopping the report.
Play ReadPlay(const std::string& dumpFile) {
  Play p;
  std::optional<std::string> text = plk::FileIO::ReadText(dumpFile);
  if (!text) return p;
  std::optional<plk::Json> j = plk::Json::Parse(*text);
  const plk::Json* play = j ? j->Find("play") : nullptr;
  if (!play) return p;
  if (const plk::Json* v = play->Find("result")) p.result = v->asString();
  if (const plk::Json* v = play->Find("scored")) p.scored = static_cast<int>(v->asInt());
  if (const plk::Json* v = play->Find("peak")) p.peak = static_cast<int>(v->asInt());
  if (const plk::Json* v = play->Find("seconds")) p.seconds = v->asDouble();
  if (const plk::Json* v = play->Find("frameMedianMs")) p.frameMedian = v->asDouble();
  if (const plk::Json* v = play->Find("frameP95Ms")) p.frameP95 = v->asDouble();
  if (const plk::Json* v = play->Find("frameMaxMs")) p.frameMax = v->asDouble();
  return p;
}

// Takes a copy, so the caller's order survives the sort. An even count yields the upper of the two
// middle values: three seeds use index 1, a stage's six plays together use index 3. An empty list
// gives zero.
template <typename T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Stats {
  int median = 0, min = 0, peak = 0, won = 0, unfinished = 0;
  double seconds = 0;
  double frameMedian = 0, frameP95 = 0, frameMax = 0;  // ms: median of the plays' medians, worst p95, worst frame
};

// Failed plays stay in the score and frame medians as zeros and count as unfinished, while the
// time median covers only won plays. Scores 0, 40 and 50 give median 40 and minimum 0; with no
// win, seconds stays 0.
Stats Summarise(const std::vector<Play>& plays) {
  Stats s;
  std::vector<int> scored;
  std::vector<double> seconds, frameMedians;
  for (const Play& p : plays) {
    frameMedians.push_back(p.frameMedian);
    s.frameP95 = std::max(s.frameP95, p.frameP95);
    s.frameMax = std::max(s.frameMax, p.frameMax);
    scored.push_back(p.scored);
    s.peak = std::max(s.peak, p.peak);
    if (p.result == "won") ++s.won, seconds.push_back(p.seconds);
    if (p.result == "unfinished" || p.result == "failed") ++s.unfinished;
  }
  s.median = Median(scored);
  s.min = scored.empty() ? 0 : *std::min_element(scored.begin(), scored.end());
  s.seconds = Median(seconds);
  s.frameMedian = Median(frameMedians);
  return s;
}

std::string Fixed(double v, int decimals = 1) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

bool IsBoss(const std::string& path) { return path.rfind("Boss", 0) == 0; }

// The design number of a normal stage ("World12b" is 12), -1 for a boss.
int DesignOf(const std::string& path) { return IsBoss(path) ? -1 : std::atoi(path.c_str() + 5); }

// The bot's median the design band asks for: designs 0-2, 3-8 and 9-17; bosses, the last five more.
int ScoredTarget(const std::string& path) {
  // The number starts after the four letters of "Boss": Boss14 asks for 1000, Boss15 for 3000.
  if (IsBoss(path)) return std::atoi(path.c_str() + 4) >= 15 ? 3000 : 1000;
  int d = DesignOf(path);
  // World2c asks for 20, World3a for 60 and World9a for 150. The report's text repeats these
  // bands, so a change here belongs there too.
  return d <= 2 ? 20 : d <= 8 ? 60 : 150;
}

// A stage's seconds from the drop to the win: normal stages 6-30 s, bosses 15-60 s.
bool TimeInBand(const std::string& path, double s) { return IsBoss(path) ? s >= 15 && s <= 60 : s >= 6 && s <= 30; }

// Fills the cells of one input mode in the order of the table's header. `plays` is the number of
// seeds, so two wins of three read "won 2/3". Without a win the time is a dash, because the median
// of no times would print as 0.
std::string Cells(const Stats& s, int plays) {
  std::string won = s.won == plays ? "won" : s.won == 0 ? "**lost**" : "won " + std::to_string(s.won) + "/" + std::to_string(plays);
  if (s.unfinished) won += " (" + std::to_string(s.unfinished) + " unfinished)";
  return std::to_string(s.median) + " | " + std::to_string(s.min) + " | " + std::to_string(s.peak) + " | " +
         (s.won ? Fixed(s.seconds) + " s" : "-") + " | " + won;
}

}  // namespace

std::vector<std::string> StageReport::AllStages() {
  std::vector<std::string> paths;
  for (int d = 0; d < 18; ++d)
    for (const char* l : {"a", "b", "c"}) paths.push_back("World" + std::to_string(d) + l);
  for (int b = 0; b < 20; ++b) paths.push_back("Boss" + std::to_string(b));
  return paths;
}

// The wait allows 95 seconds, five past the stage's own limit of 90, so that StagePlay can settle
// on "unfinished" first and the dump holds a final result.
std::string StageReport::Script(const std::string& path, bool bot, int seed, const std::string& dumpFile) {
  std::ostringstream s;
  s << "click consentPlay\nwait 1 frame\n"
    << "autoplay " << (bot ? "on" : "off") << "\n"
    << "stage " << path << " " << seed << "\n"
    << "wait until play.result != \"playing\" within " << kLimitSeconds + 5 << "s\n"
    << "dump " << dumpFile << "\n";
  return s.str();
}

int StageReport::Run(const std::string& reportFile) {
  std::string self = plk::ChildProcess::SelfPath();
  // The process id in the name keeps two reports run at once out of each other's scripts and
  // dumps.
  std::string work = plk::FileIO::Join("/tmp", "plinkra-stage-report-" + std::to_string(::getpid()));
  plk::FileIO::MakeDirs(work);
  std::vector<Row> rows;
  std::vector<std::vector<std::string>> commands;
  std::vector<std::string> dumps;
  for (const std::string& path : AllStages()) {
    rows.push_back({path, {}, {}});
    // Bot before no input, seeds rising: the loop that reads the dumps back repeats exactly this
    // order.
    for (int bot = 1; bot >= 0; --bot)
      for (int seed = 1; seed <= kSeeds; ++seed) {
        std::string name = path + (bot ? "-bot-" : "-none-") + std::to_string(seed);
        // Each play gets its own data directory, so games running in parallel do not share one.
        std::string dir = plk::FileIO::Join(work, name);
        std::string script = dir + ".plk", dump = dir + ".json";
        plk::FileIO::WriteAtomic(script, Script(path, bot != 0, seed, dump));
        commands.push_back({self, "--headless", "--fresh", "--data-dir", dir, "--seed", std::to_string(seed),
                            "--script", script});
        dumps.push_back(dump);
      }
  }
  // One play is one single-threaded process: at most kParallelPlays of them share the machine.
  unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(kParallelPlays));
  size_t finished = 0;
  plk::ChildProcess::RunAll(commands, static_cast<int>(cores), [&](size_t, int) {
    // Of the 444 plays (74 stages, two modes, three seeds) every 24th is reported, so the last
    // progress line reads 432/444.
    if (++finished % 24 == 0) std::cerr << "stage report: " << finished << "/" << commands.size() << " plays\n";
  });

  const int plays = kSeeds;
  std::ostringstream md;
  int steeringHelps = 0, bossSteeringHelps = 0, lostWithout = 0, botLost = 0, maxPeak = 0, belowTarget = 0,
      outOfBand = 0, unfinished = 0, firstUnsteered = 0, overBudget = 0;
  double worstP95 = 0;
  std::ostringstream table;
  table << "| Stage | Bot: scored median | min | peak | time | result | No input: scored median | min | peak | time "
           "| result | Frame median | p95 | max |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
  size_t k = 0;
  for (Row& r : rows) {
    // `k` runs through `dumps` in the order it was filled; a different nesting here would credit
    // results to the wrong stage or mode.
    for (int bot = 1; bot >= 0; --bot)
      for (int seed = 0; seed < kSeeds; ++seed) (bot ? r.bot : r.none).push_back(ReadPlay(dumps[k++]));
    Stats b = Summarise(r.bot), n = Summarise(r.none);
    std::vector<Play> all = r.bot;
    all.insert(all.end(), r.none.begin(), r.none.end());
    Stats f = Summarise(all);
    maxPeak = std::max({maxPeak, b.peak, n.peak});
    worstP95 = std::max(worstP95, f.frameP95);
    // The first test is a ratio of 1.5 in integers: a no-input median of 40 needs a bot median of
    // 60. The floor of 1 means that against 0 the bot still needs 2.
    bool pays = 2 * b.median >= 3 * std::max(1, n.median) || (n.won < plays && b.won == plays);
    if (pays) ++steeringHelps, bossSteeringHelps += IsBoss(r.path);
    if (n.won == 0) ++lostWithout;
    if (b.won < plays) ++botLost;
    if (b.median < ScoredTarget(r.path)) ++belowTarget;
    // Without a win there is no time to judge, so the stage counts as outside its band.
    if (b.won == 0 || !TimeInBand(r.path, b.seconds)) ++outOfBand;
    if (b.unfinished || n.unfinished) ++unfinished;
    if (f.frameP95 > kFrameBudgetMs) ++overBudget;
    if (r.path.rfind("World0", 0) == 0 && DesignOf(r.path) == 0 && n.won == plays) ++firstUnsteered;
    table << "| " << r.path << " | " << Cells(b, plays) << " | " << Cells(n, plays) << " | " << Fixed(f.frameMedian, 2)
          << " ms | " << Fixed(f.frameP95, 2) << " ms | " << Fixed(f.frameMax, 2) << " ms |\n";
  }
  size_t bosses = std::count_if(rows.begin(), rows.end(), [](const Row& r) { return IsBoss(r.path); });
  md << "# Stage report\n\n"
     << "Every stage played headless by `plinkra --headless --stage-report`, " << kSeeds
     << " seeds each, with the bot steering (`--autoplay`) and with no input; a play ends when the "
        "stage is won or lost, or after " << kLimitSeconds << " simulated seconds. Scored: balls that reached the "
        "goal; peak: most live balls at once; time: simulated seconds from the drop to the win (median of "
        "the won plays). Unfinished: still going at the limit, balls resting where nothing moves them. "
        "Frame: wall-clock milliseconds of one frame of play (physics and game logic; headless, nothing drawn), "
        "each play one single-threaded process, at most " << kParallelPlays
     << " at once on a shared machine: the median of the six plays' medians, the worst play's 95th percentile, "
        "the slowest frame.\n\n"
     << "- Stages: " << rows.size() << "\n"
     << "- Steering pays (bot median at least 1.5 times the no-input median, or the bot wins every seed where no "
        "input loses one): " << steeringHelps << " of " << rows.size() << "; bosses " << bossSteeringHelps << " of "
     << bosses << "\n"
     << "- Bot median below its band (designs 0-2: 20, 3-8: 60, 9-17: 150; bosses 1,000, Boss15-19 3,000): "
     << belowTarget << "\n"
     << "- Bot time to the win outside its band (normal 6-30 s, bosses 15-60 s): " << outOfBand << "\n"
     << "- World0a-World0c won on every seed with no input: " << firstUnsteered << " of 3\n"
     << "- Lost on every seed with no input: " << lostWithout << "\n"
     << "- Stages with an unfinished play: " << unfinished << "\n"
     << "- Not won by the bot on every seed: " << botLost << "\n"
     << "- Most live balls at once on any stage: " << maxPeak << "\n"
     << "- Worst frame p95 on any stage: " << Fixed(worstP95, 2) << " ms; stages over " << kFrameBudgetMs
     << " ms: " << overBudget << "\n\n"
     << table.str();
  // Only a failed write of the report gives exit code 1; plays that failed or were lost show up in
  // the report and leave the code at 0.
  if (!plk::FileIO::WriteAtomic(reportFile, md.str())) {
    std::cerr << "stage report: could not write " << reportFile << "\n";
    return 1;
  }
  std::cerr << "stage report: written to " << reportFile << "\n";
  return 0;
}
