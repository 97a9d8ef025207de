/*
 * Plays every stage several times in child processes and condenses the outcomes into a Markdown
 * table. Run writes one script per play, runs this executable on each, then reads the dump files
 * back, reduces each group of plays to Stats and formats those as table cells. Commands and dumps
 * are filled side by side in the order stage, bot before no input, then seed, and the reading
 * loops must keep that same nesting.
 */
#include "game/StageReport.h"

#include <algorithm>
#include <cstdio>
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
};

struct Row {
  std::string path;
  std::vector<Play> bot, none;
};

// If the file, valid JSON or the play object is missing, the default Play comes back and its
// result stays "failed"; a missing single field just keeps its default.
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
  return p;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values, so {2, 4,
// 6, 8} gives 6; an empty list gives zero.
template <typename T>
T Median(std::vector<T> v) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Stats {
  int median = 0, min = 0, peak = 0, won = 0, unfinished = 0;
  double seconds = 0;
};

Stats Summarise(const std::vector<Play>& plays) {
  Stats s;
  std::vector<int> scored;
  std::vector<double> seconds;
  for (const Play& p : plays) {
    scored.push_back(p.scored);
    s.peak = std::max(s.peak, p.peak);
    // Only winning times are collected, so lost and unfinished plays do not affect the median
    // time.
    if (p.result == "won") ++s.won, seconds.push_back(p.seconds);
    // A play without a readable dump counts as unfinished too, and its score of 0 enters the
    // median and the minimum.
    if (p.result == "unfinished" || p.result == "failed") ++s.unfinished;
  }
  s.median = Median(scored);
  s.min = scored.empty() ? 0 : *std::min_element(scored.begin(), scored.end());
  s.seconds = Median(seconds);
  return s;
}

std::string Fixed(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

std::string Cells(const Stats& s, int plays) {
  // With three plays, two wins read "won 2/3" and none reads "**lost**", even when some plays
  // never finished; the next line appends their number.
  std::string won = s.won == plays ? "won" : s.won == 0 ? "**lost**" : "won " + std::to_string(s.won) + "/" + std::to_string(plays);
  if (s.unfinished) won += " (" + std::to_string(s.unfinished) + " unfinished)";
  return std::to_string(s.median) + " | " + std::to_string(s.min) + " | " + std::to_string(s.peak) + " | " +
         (s.won ? Fixed(s.seconds) + " s" : "-") + " | " + won;
}

}  // namespace

// 18 worlds of three stages plus 20 bosses make 74 paths, so three seeds in two modes come to 444
// plays.
std::vector<std::string> StageReport::AllStages() {
  std::vector<std::string> paths;
  for (int d = 0; d < 18; ++d)
    for (const char* l : {"a", "b", "c"}) paths.push_back("World" + std::to_string(d) + l);
  for (int b = 0; b < 20; ++b) paths.push_back("Boss" + std::to_string(b));
  return paths;
}

// The wait outlasts the play limit by 5 seconds, leaving StagePlay time to settle on "unfinished"
// before the script gives up.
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
  // The process id keeps reports running at the same time out of each other's files.
  std::string work = plk::FileIO::Join("/tmp", "plinkra-stage-report-" + std::to_string(::getpid()));
  plk::FileIO::MakeDirs(work);
  std::vector<Row> rows;
  std::vector<std::vector<std::string>> commands;
  std::vector<std::string> dumps;
  for (const std::string& path : AllStages()) {
    rows.push_back({path, {}, {}});
    for (int bot = 1; bot >= 0; --bot)
      for (int seed = 1; seed <= kSeeds; ++seed) {
        std::string name = path + (bot ? "-bot-" : "-none-") + std::to_string(seed);
        std::string dir = plk::FileIO::Join(work, name);
        std::string script = dir + ".plk", dump = dir + ".json";
        plk::FileIO::WriteAtomic(script, Script(path, bot != 0, seed, dump));
        commands.push_back({self, "--headless", "--fresh", "--data-dir", dir, "--seed", std::to_string(seed),
                            "--script", script});
        dumps.push_back(dump);
      }
  }
  // hardware_concurrency returns 0 when the number is unknown, hence the floor of 1.
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  size_t finished = 0;
  plk::ChildProcess::RunAll(commands, static_cast<int>(cores), [&](size_t, int) {
    if (++finished % 24 == 0) std::cerr << "stage report: " << finished << "/" << commands.size() << " plays\n";
  });

  const int plays = kSeeds;
  std::ostringstream md;
  int steeringHelps = 0, lostWithout = 0, botLost = 0, maxPeak = 0;
  // Collected apart from md because the totals printed above the table are known only after its
  // last row.
  std::ostringstream table;
  table << "| Stage | Bot: scored median | min | peak | time | result | No input: scored median | min | peak | time | result |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|\n";
  // Runs on across stages, taking six dumps for each: three with the bot, then three without
  // input.
  size_t k = 0;
  for (Row& r : rows) {
    for (int bot = 1; bot >= 0; --bot)
      for (int seed = 0; seed < kSeeds; ++seed) (bot ? r.bot : r.none).push_back(ReadPlay(dumps[k++]));
    Stats b = Summarise(r.bot), n = Summarise(r.none);
    maxPeak = std::max({maxPeak, b.peak, n.peak});
    // The floor of 1 means that a no-input median of 0 still asks for a bot median of at least 2.
    // A bot win where no input never wins counts whatever the scores.
    if (b.median >= 2 * std::max(1, n.median) || (n.won == 0 && b.won > 0)) ++steeringHelps;
    if (n.won == 0) ++lostWithout;
    if (b.won < plays) ++botLost;
    table << "| " << r.path << " | " << Cells(b, plays) << " | " << Cells(n, plays) << " |\n";
  }
  md << "# Stage report\n\n"
     << "Every stage played headless by `plinkra --headless --stage-report`, " << kSeeds
     << " seeds each, with the bot steering (`--autoplay`) and with no input; a play ends when the "
        "stage is won or lost, or after " << kLimitSeconds << " simulated seconds. Scored: balls that reached the "
        "goal; peak: most live balls at once; time: simulated seconds from the drop to the win (median of "
        "the won plays). Unfinished: still going at the limit, balls resting where nothing moves them.\n\n"
     << "- Stages: " << rows.size() << "\n"
     << "- Steering clearly pays (bot scores at least twice the no-input median, or wins where no input loses): "
     << steeringHelps << " of " << rows.size() << "\n"
     << "- Lost on every seed with no input: " << lostWithout << "\n"
     << "- Not won by the bot on every seed: " << botLost << "\n"
     << "- Most live balls at once on any stage: " << maxPeak << "\n\n"
     << table.str();
  if (!plk::FileIO::WriteAtomic(reportFile, md.str())) {
    std::cerr << "stage report: could not write " << reportFile << "\n";
    return 1;
  }
  std::cerr << "stage report: written to " << reportFile << "\n";
  return 0;
}
