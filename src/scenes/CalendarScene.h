// Our editor for scene 2, the calendar: five days in a row (four clients and the boss), the
// go-to-work button, and the opening pose-card choice with the difficulty slider on a canvas of its
// own above the days.
//
// Layout: the days sit 280 units apart around the centre, so the row (1370 units) fits the narrowest
// screen (4:3, 1440 units wide); everything else is centred or anchored to the top.
#pragma once
#include <string>

namespace Quorvane::Progression {
class Save;
}

namespace Quorvane::Scenes {

class CalendarScene {
public:
    static constexpr const char* GoToWorkButtonName = "Go To Work Button";
    static constexpr const char* PoseDraftCanvasName = "Pose Draft Canvas";
    static constexpr const char* PoseCardName = "Pose Card"; // "Pose Card 1" … from the left
    static constexpr const char* ConfirmPoseButtonName = "Confirm Pose Button";
    static constexpr const char* PoseBackButtonName = "Pose Back Button";
    static constexpr const char* DifficultySliderName = "Difficulty Slider";
    static constexpr const char* DayName = "Calendar Day"; // "Calendar Day 1" … "Calendar Day 5"
    static constexpr const char* RunHealthLabelName = "Run Health Label";
    static constexpr int Days = 5;

    // "17 / 20": the health carried into the coming fight and the run's maximum.
    static std::string HealthText(const Progression::Save& run);

    // Builds the calendar into the scene being loaded.
    static void Build();
};

} // namespace Quorvane::Scenes
