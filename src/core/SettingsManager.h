// The settings record for the whole application and the settings panel that the gear opens in the
// calendar and in fights: the right-hand switch, the three volumes, and one way out — abandoning the
// run in a fight, going to the main menu in the calendar and after the final victory. Every change of
// a setting is stored at once.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "progression/Settings.h"

namespace engine {
class Toggle;
}

namespace Quorvane::Core {

class SettingsManager : public engine::Component, public engine::SingleInstance<SettingsManager> {
public:
    struct Links {
        engine::Ref<engine::GameObject> Panel;
        engine::Ref<engine::GameObject> Gear;
        engine::Ref<engine::GameObject> AbandonRun;     // the fight's way out
        engine::Ref<engine::GameObject> GoToMenu;       // the calendar's, and the final victory's
        engine::Ref<engine::GameObject> AbandonConfirm; // the question Abandon Run asks first
        engine::Ref<engine::Toggle> RightHandToggle;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Panel", _links.Panel)
            .Require("Gear", _links.Gear)
            .Require("AbandonRun", _links.AbandonRun)
            .Require("GoToMenu", _links.GoToMenu)
            .Require("AbandonConfirm", _links.AbandonConfirm)
            .Require("RightHandToggle", _links.RightHandToggle);
    }

    // Registers (a second manager removes its own object), loads the settings record and ties the
    // right-hand switch to it.
    void Awake() override;
    void Start() override { IsFinalVictory = false; }

    // From the final victory until a new run begins: the fight's panel offers the menu instead of
    // abandoning the (already emptied) run.
    bool IsFinalVictory = false;

    // A copy of the stored levels; writing stores the record.
    VolumeMixerSettings VolumeSettings() const { return _settings.AudioSettings; }
    void VolumeSettings(VolumeMixerSettings value);
    bool RightHandMode() const { return _settings.RightHandMode; }
    // The right-hand switch's action; stores the record.
    void RightHandMode(bool value);
    const Progression::Settings& SettingsRecord() const { return _settings; }

    // The panel itself, for what must give way while it is up.
    engine::GameObject* Panel() const { return _links.Panel.Get(); }
    // Whether the panel is shown; showing or hiding it also picks its way out by the scene shown.
    bool IsActive() const;
    void IsActive(bool value);

    void SetGearActive(bool isActive);
    void InBattleScene(bool isInBattle);

    // The panel's exits. Going to the menu keeps the run for later; abandoning it counts and empties it.
    void GoToMenu();
    void AbandonRun();
    // Abandon Run asks once before the run is lost; the question closes with the panel.
    void AskAbandonRun();
    void KeepPlaying();
    bool IsAskingToAbandon() const;

    static constexpr const char* AbandonQuestion = "Abandon this run? It counts as abandoned.";

private:
    void InCalendarScene(bool isInCalendar);

    Links _links;
    Progression::Settings _settings;
};

} // namespace Quorvane::Core
