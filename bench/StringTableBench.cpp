#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "localisation/Localizer.h"

namespace {

class NullText : public plk::TextTarget {
 public:
  void SetText(const std::string& value) override { benchmark::DoNotOptimize(value.data()); }
  void SetFont(const plk::FontFace&) override {}
  float CharacterSpacing() const override { return 1; }
  float LineSpacing() const override { return 1; }
  void SetCharacterSpacing(float) override {}
  void SetLineSpacing(float) override {}
};

// Loading one shipped table from disk into the key list.
void BM_ParseStringTable(benchmark::State& state) {
  Localizer::Reset();
  for (auto _ : state) Localizer::ParseXML("ja");
  state.counters["entries"] = static_cast<double>(Localizer::KeyData.size());
  Localizer::Reset();
}
BENCHMARK(BM_ParseStringTable)->Unit(benchmark::kMillisecond);

// A whole language switch: reparse, then refill every registered text.
void BM_LanguageSwitch(benchmark::State& state) {
  Localizer::Reset();
  Localizer::ParseXML("eng");
  std::vector<std::unique_ptr<NullText>> texts;
  for (int i = 0; i < state.range(0); ++i) {
    texts.push_back(std::make_unique<NullText>());
    Localizer::str(texts.back().get(), i % 2 == 0 ? "LEVEL_NUMBER" : "NO_THANKS", "12");
  }
  bool japanese = false;
  for (auto _ : state) {
    // Flipped first, so the first pass already switches, from eng to ja.
    japanese = !japanese;
    // The lambda holds a copy of the flag, so it is bound again on each pass to agree with the
    // table parsed next.
    Localizer::Bind({.activeLanguage = [japanese] { return std::string(japanese ? "ja" : "eng"); }});
    Localizer::ParseXML(japanese ? "ja" : "eng");
    Localizer::UpdateReferences();
  }
  // Runs while the texts still exist, as Localizer was handed raw pointers to them.
  Localizer::Reset();
}
BENCHMARK(BM_LanguageSwitch)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

