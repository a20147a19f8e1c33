// The run history, opened from the main menu: the last runs, newest first, one card a run (date,
// difficulty, result, score lines, day reached, duration, demons, final deck), beside the lifetime
// statistics. Read from the device's analytics log each time it opens.
//
// The list scrolls by a drag anywhere on it and, let go, settles with a whole run at its top. Our
// canvases draw no clipped regions, so a row shows only while it lies in the list's area: one that
// leaves it fades out over the spill margin and is switched off beyond, which keeps every drawn
// row on the screen.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/LinkCheck.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"

namespace Quorvane::Menu {

// One run's card in the list.
class RunHistoryRow : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Label> Heading, Scores, Demons, Deck;
        engine::Ref<engine::CanvasGroup> Group; // fades the whole card at the list's edges
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Heading", _links.Heading).Require("Scores", _links.Scores).Require("Demons", _links.Demons);
        check.Require("Deck", _links.Deck).Require("Group", _links.Group);
    }
    void Show(const RunRecord& run);
    void Fade(float alpha);

private:
    Links _links;
};

// Of the menu scene: the newest copy is the live one (TakeInstance).
class RunHistoryScreen : public engine::Component, public engine::SingleInstance<RunHistoryScreen> {
public:
    static constexpr const char* NoRuns = "No runs yet. Finished, lost and abandoned runs appear here.";
    static constexpr float RowHeight = 270.f;
    static constexpr float RowGap = 20.f;
    // How far beyond the list's area a row may still be drawn (fading): the room between the list
    // and the screen's edge.
    static constexpr float Spill = 60.f;
    // How fast a released list settles on a whole run: the share of the way covered per second.
    static constexpr float SettleRate = 14.f;

    struct Links {
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::RectTransform> Viewport; // the list's area; drags on it scroll
        engine::Ref<engine::RectTransform> Content;  // the rows' parent, moved by the scroll
        engine::Ref<engine::Label> Lifetime;
        engine::Ref<engine::Label> Empty;      // shown while there is no run
        engine::Ref<engine::Label> ScrollHint; // which runs are in view
        engine::Template Row;                  // one row; it carries a RunHistoryRow
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Window", _links.Window).Require("Viewport", _links.Viewport).Require("Content", _links.Content);
        check.Require("Lifetime", _links.Lifetime).Require("Empty", _links.Empty);
        check.Require("ScrollHint", _links.ScrollHint).Require("Row", _links.Row);
    }

    void Awake() override;
    void LateUpdate() override;

    // Reads the log of the data folder and shows the window at the newest run.
    void Open();
    void Close();
    bool IsOpen() const;
    // Canvas units; positive moves the list up (towards older runs).
    void ScrollBy(float units);
    float Scroll() const { return _scroll; }

    const RunHistory& History() const { return _history; }
    // The state dump's "history": open, the entries as listed (newest first) and the lifetime counts.
    nlohmann::json Dump() const;

    // Texts of a row and of the lifetime panel.
    // A difficulty as the log names it ("easy"), shown as the difficulty switch names it ("Normal").
    static std::string DifficultyText(const std::string& reported);
    static std::string DateText(std::int64_t secondsSince1970);
    static std::string DurationText(int seconds);
    static std::string HeadingText(const RunRecord& run);
    static std::string ScoreText(const RunRecord& run);
    static std::string DemonsText(const RunRecord& run);
    static std::string DeckText(const RunRecord& run);
    static std::string LifetimeText(const LifetimeTotals& totals);

private:
    void Place();
    float MaxScroll() const;
    Links _links;
    RunHistory _history;
    std::vector<engine::Ref<RunHistoryRow>> _rows; // newest first
    float _scroll = 0.f;
};

// The drag surface of the list.
class RunHistoryDrag : public engine::Component, public engine::IDragHandler {
public:
    void Wire(engine::Ref<RunHistoryScreen> screen) { _screen = std::move(screen); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Screen", _screen); }
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    engine::Ref<RunHistoryScreen> _screen;
};

} // namespace Quorvane::Menu
