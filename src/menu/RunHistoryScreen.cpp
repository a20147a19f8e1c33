/*
 * Turns the analytics log into the run history window: one card a run, a lifetime panel and a hint
 * of what is in view. Opening reads the log, rebuilds the cards and resets the scroll; the text
 * functions are static and only format. Dragging changes the shared scroll offset, and each late
 * update settles it once the pointer is let go. Both end in the same placing step, which alone
 * moves, fades and switches the cards. The state dump works from the history loaded at the last
 * opening, so it is empty before the first.
 */
#include "menu/RunHistoryScreen.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/DumpState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/PrefsStore.h"
#include "menu/SwitchHandle.h"

namespace Quorvane::Menu {

namespace {

const char* const Dot = " \xC2\xB7 ";   // a middle dot between facts
const char* const Times = "\xC3\x97";   // ×

// Changes only an ASCII lower-case first letter; an empty string comes back empty.
std::string Capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// "NORMAL" as a word among others: "Normal".
std::string TitleCased(std::string s)
{
    // Starting at 1 leaves the first letter as it is, so "MASTER" becomes "Master".
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
    return s;
}

// A count of 1 or less gives the bare name; 3 gives the name, a space and ×3.
std::string Counted(const std::string& name, int times)
{
    return times > 1 ? name + " " + Times + std::to_string(times) : name;
}

} // namespace

// ---- RunHistoryRow ---------------------------------------------------------------------------------

void RunHistoryRow::Show(const RunRecord& run)
{
    _links.Heading->text = RunHistoryScreen::HeadingText(run);
    _links.Scores->text = RunHistoryScreen::ScoreText(run);
    _links.Demons->text = RunHistoryScreen::DemonsText(run);
    _links.Deck->text = RunHistoryScreen::DeckText(run);
}

void RunHistoryRow::Fade(float alpha) { _links.Group->alpha = alpha; }

// ---- texts -----------------------------------------------------------------------------------------

std::string RunHistoryScreen::DifficultyText(const std::string& reported)
{
    // The log keeps the names reported to analytics; the player chose by the switch's names.
    if (reported == "easy") return TitleCased(SwitchHandle::EasyText);
    if (reported == "medium") return TitleCased(SwitchHandle::MediumText);
    if (reported == "hard") return TitleCased(SwitchHandle::HardText);
    // A name outside the three is still shown, with its first letter raised, so an unfamiliar log
    // entry keeps its meaning.
    return Capitalised(reported);
}

std::string RunHistoryScreen::DateText(std::int64_t secondsSince1970)
{
    // Zero or a negative time means none was recorded; without this check it would print a date
    // around 1970.
    if (secondsSince1970 <= 0) return "Date unknown";
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    // The result points to storage that localtime shares between calls, so it is formatted at once
    // and not kept.
    const std::tm* local = std::localtime(&t);
    char buf[64];
    if (!local || std::strftime(buf, sizeof buf, "%d %b %Y, %H:%M", local) == 0) return "Date unknown";
    return buf;
}

std::string RunHistoryScreen::DurationText(int seconds)
{
    seconds = std::max(0, seconds);
    // 3725 s gives h = 1, m = 62 % 60 = 2 and s = 5, shown as "1 h 2 min": seconds are dropped
    // once there are hours. 125 s gives "2 min 5 s".
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
    if (m > 0) return std::to_string(m) + " min " + std::to_string(s) + " s";
    return std::to_string(s) + " s";
}

std::string RunHistoryScreen::HeadingText(const RunRecord& run)
{
    // A run without a start time is dated by its end.
    return "<b>" + run.Result + "</b>" + Dot + DifficultyText(run.Difficulty) + Dot +
           DateText(run.Started > 0 ? run.Started : run.Ended);
}

std::string RunHistoryScreen::ScoreText(const RunRecord& run)
{
    std::string lines = std::to_string(run.ManaUsed) + " mana, " + std::to_string(run.CardsUsed) + " cards, " +
                        std::to_string(run.Turns) + " turns";
    std::string out = "Day " + std::to_string(run.Day) + Dot + DurationText(run.Duration) + Dot;
    // Only a won run gets a score, with the three figures in brackets behind it; other runs show
    // the figures alone.
    if (run.Won()) return out + "<b>Score " + std::to_string(run.Score()) + "</b> (" + lines + ")";
    return out + lines;
}

std::string RunHistoryScreen::DemonsText(const RunRecord& run)
{
    std::string out;
    // Style, Lush, Dye: the order the demons are met in the rules.
    for (const char* demon : {"Style", "Lush", "Dye"}) {
        // Looked up with find because the run is const; a demon that is absent or has no positive
        // count is left out.
        auto it = run.Demons.find(demon);
        if (it == run.Demons.end() || it->second <= 0) continue;
        out += (out.empty() ? "" : ", ") + Counted(demon, it->second);
    }
    return "Demons: " + (out.empty() ? std::string("none") : out);
}

std::string RunHistoryScreen::DeckText(const RunRecord& run)
{
    // Each card once, in the deck's own order, with how many copies.
    std::vector<std::pair<std::string, int>> cards;
    for (const std::string& card : run.Deck) {
        // A linear search keeps the cards in order of first appearance, which a map would lose. A
        // deck of A, B, A reads "Deck (3): A ×2, B": the number in brackets counts copies.
        auto it = std::find_if(cards.begin(), cards.end(), [&](const auto& c) { return c.first == card; });
        if (it == cards.end())
            cards.emplace_back(card, 1);
        else
            ++it->second;
    }
    std::string out = "Deck (" + std::to_string(run.Deck.size()) + "): ";
    for (size_t i = 0; i < cards.size(); ++i) out += (i ? ", " : "") + Counted(cards[i].first, cards[i].second);
    return out;
}

std::string RunHistoryScreen::LifetimeText(const LifetimeTotals& t)
{
    // A negative best stands for no value yet and shows as a dash; 0 is a real value and is
    // printed.
    auto best = [](int v) { return v < 0 ? std::string("-") : std::to_string(v); };
    auto wins = [&](const char* difficulty) {
        auto it = t.WinsByDifficulty.find(difficulty);
        return std::to_string(it == t.WinsByDifficulty.end() ? 0 : it->second);
    };
    std::string out = "<b>Lifetime</b>\nRuns: " + std::to_string(t.Runs) + "\nWon: " + std::to_string(t.Won) + Dot +
                      "Lost: " + std::to_string(t.Lost) + "\nAbandoned: " + std::to_string(t.Abandoned) +
                      "\n<b>Wins by difficulty</b>";
    // Only the difficulties won at, so the column keeps its room (and its text size) for the rest.
    bool anyWins = false;
    for (const char* difficulty : {"easy", "medium", "hard"})
        if (wins(difficulty) != "0") {
            out += "\n" + DifficultyText(difficulty) + ": " + wins(difficulty);
            anyWins = true;
        }
    if (!anyWins) out += "\n-";
    out += "\n<b>Best of won runs</b>\nScore " + best(t.BestScore) + "\nMana " + best(t.FewestMana) + Dot + "Cards " +
           best(t.FewestCards) + Dot + "Turns " + best(t.FewestTurns) + "\n<b>Most played</b>";
    // Asks for three cards at most; with none played a dash keeps the heading from standing over
    // nothing.
    const auto most = t.MostPlayed(3);
    if (most.empty()) out += "\n-";
    for (const auto& [card, n] : most) out += "\n" + card + " " + Times + std::to_string(n);
    return out;
}

// ---- RunHistoryScreen ------------------------------------------------------------------------------

void RunHistoryScreen::Awake()
{
    TakeInstance();
    // The section looks the instance up at each dump instead of capturing this, so it gives null
    // JSON when no screen is alive.
    Core::DumpState::AddSection("history", [] {
        auto* screen = Instance.Get();
        return screen ? screen->Dump() : nlohmann::json();
    });
}

bool RunHistoryScreen::IsOpen() const
{
    return _links.Window->activeSelf();
}

void RunHistoryScreen::Open()
{
    _history = AnalyticsLog::Read(engine::PrefsStore::DataDir());
    // The old cards go first, since the list is built anew from the log at each opening.
    for (const auto& row : _rows)
        if (auto* r = row.Get()) engine::Destroy(r->gameObject());
    _rows.clear();
    const size_t first = _history.Runs.size() > AnalyticsLog::KeptRuns ? _history.Runs.size() - AnalyticsLog::KeptRuns : 0;
    // Runs are stored oldest first, so this walks backwards over the last KeptRuns of them. The
    // test compares before it decrements, so the unsigned index cannot wrap below zero: with 5
    // runs and first = 2 it visits 4, 3, 2.
    for (size_t i = _history.Runs.size(); i-- > first;) {
        engine::GameObject* g = engine::Instantiate(_links.Row, _links.Content->gameObject());
        auto* row = g->GetComponent<RunHistoryRow>();
        if (!row) continue;
        row->Show(_history.Runs[i]);
        _rows.emplace_back(row);
    }
    _links.Lifetime->text = LifetimeText(_history.Lifetime());
    _links.Empty->gameObject()->SetActive(_rows.empty());
    _scroll = 0.f;
    _links.Window->SetActive(true);
    Place();
}

void RunHistoryScreen::Close() { _links.Window->SetActive(false); }

float RunHistoryScreen::MaxScroll() const
{
    const float height = _links.Viewport->Size().y;
    // The last row has no gap below it. 5 rows take 5 * 290 - 20 = 1430 units; in an area 850 high
    // that leaves 580 to scroll. An empty list gives a negative length, which the max below turns
    // into 0.
    const float list = static_cast<float>(_rows.size()) * (RowHeight + RowGap) - RowGap;
    return std::max(0.f, list - height);
}

void RunHistoryScreen::ScrollBy(float units)
{
    _scroll = std::clamp(_scroll + units, 0.f, MaxScroll());
    Place();
}

void RunHistoryScreen::LateUpdate()
{
    if (!IsOpen()) return;
    // Let go, the list settles with a whole run at its top (or at its end), so no card rests faded.
    if (!engine::Input::PointerHeld()) {
        const float pitch = RowHeight + RowGap;
        const float end = MaxScroll();
        float target = std::min(std::round(_scroll / pitch) * pitch, end);
        // The end need not fall on a row boundary, so it competes as a resting place of its own.
        // With end = 430 and the list at 400, the nearest row top is 290, 110 away, but the end is
        // 30 away and wins.
        if (end - _scroll < std::abs(target - _scroll)) target = end;
        // Unscaled time keeps the list settling whatever the game's time scale; the cap at 1 stops
        // a long frame from overshooting.
        const float step = std::min(1.f, engine::Time::UnscaledDeltaTime() * SettleRate);
        // Each frame covers a share of what is left, which alone would never arrive, so the last
        // half unit is jumped.
        _scroll = std::abs(target - _scroll) < 0.5f ? target : _scroll + (target - _scroll) * step;
    }
    Place();
}

void RunHistoryScreen::Place()
{
    // Clamped here too, because the area's size may differ from when the offset was set.
    _scroll = std::clamp(_scroll, 0.f, MaxScroll());
    const float height = _links.Viewport->Size().y;
    _links.Content->anchoredPosition.y = _scroll;
    int firstWhole = -1, lastWhole = -1;
    for (size_t i = 0; i < _rows.size(); ++i) {
        RunHistoryRow* row = _rows[i].Get();
        if (!row) continue;
        const float top = _scroll - static_cast<float>(i) * (RowHeight + RowGap); // from the list's top, up
        const float bottom = top - RowHeight;
        // How far the row sticks out past the upper or lower edge, whichever is more; 0 means it
        // lies wholly inside. In an area 850 high at scroll 250, row 3 has top -620 and bottom
        // -890, so it sticks out by 40 and its alpha is 1 - 40 / 60, about 0.33.
        const float overflow = std::max(std::max(0.f, top), std::max(0.f, -height - bottom));
        const float alpha = 1.f - overflow / Spill;
        if (auto* rect = row->transform().rect()) rect->anchoredPosition.y = -static_cast<float>(i) * (RowHeight + RowGap);
        row->gameObject()->SetActive(alpha > 0.f);
        row->Fade(std::clamp(alpha, 0.f, 1.f));
        if (overflow <= 0.f) {
            if (firstWhole < 0) firstWhole = static_cast<int>(i);
            lastWhole = static_cast<int>(i);
        }
    }
    // No hint when everything fits or no row is wholly in view; the numbers count from 1 at the
    // newest run.
    const bool more = MaxScroll() > 0.f && firstWhole >= 0;
    _links.ScrollHint->text = more ? "Runs " + std::to_string(firstWhole + 1) + "\xE2\x80\x93" +
                                         std::to_string(lastWhole + 1) + " of " + std::to_string(_rows.size()) +
                                         "\nDrag the list for more"
                                   : std::string();
}

nlohmann::json RunHistoryScreen::Dump() const
{
    nlohmann::json entries = nlohmann::json::array();
    // Same range and order as in Open, so the entries match the cards listed.
    const size_t first = _history.Runs.size() > AnalyticsLog::KeptRuns ? _history.Runs.size() - AnalyticsLog::KeptRuns : 0;
    for (size_t i = _history.Runs.size(); i-- > first;) {
        const RunRecord& r = _history.Runs[i];
        nlohmann::json entry = r.ToJson();
        entry["date"] = DateText(r.Started > 0 ? r.Started : r.Ended);
        entry["score"] = r.Score();
        entries.push_back(std::move(entry));
    }
    const LifetimeTotals t = _history.Lifetime();
    nlohmann::json lifetime = t.ToJson();
    nlohmann::json most = nlohmann::json::array();
    // Each pair becomes a two-element array of card and count.
    for (const auto& [card, n] : t.MostPlayed(3)) most.push_back({card, n});
    lifetime["mostPlayed"] = most;
    return {{"open", IsOpen()},
            {"scroll", _scroll},
            {"entries", entries},
            {"skippedLines", _history.SkippedLines},
            {"lifetime", lifetime}};
}

// ---- RunHistoryDrag --------------------------------------------------------------------------------

void RunHistoryDrag::OnDrag(engine::PointerEventData& eventData)
{
    engine::RectTransform* rect = transform().rect();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    // On an overlay canvas the drag is divided by the canvas scale to get canvas units: 60 at
    // scale 2 scrolls 30. Without a canvas, or with a scale of 0 or less, it is taken as it is.
    const float scale = canvas && canvas->IsOverlay() ? canvas->ScaleFactor() : 1.f;
    // A finger moving up carries the list up, towards the older runs.
    _screen->ScrollBy(eventData.delta.y / (scale > 0.f ? scale : 1.f));
}

} // namespace Quorvane::Menu
