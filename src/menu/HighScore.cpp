/*
 * Fills the best-scores text anew at each opening, so the window shows what the run progression
 * holds at that moment.
 */
#include "menu/HighScore.h"

#include "engine/ui/UI.h"
#include "progression/Highscores.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Menu {

std::string HighScore::ScoreText(const Progression::Highscores& scores)
{
    if (!scores.IsScoreValid()) return NoScores;
    return "Total Mana Used: " + std::to_string(scores.LowestTotalManaUsed) + "\n" +
           "Total Cards Used: " + std::to_string(scores.LowestTotalCardsUsed) + "\n" +
           "Total Turns Used: " + std::to_string(scores.LowestTotalTurnNum) + "\n" +
           "Lowest Overall Score: " + std::to_string(scores.HighestOverallScore);
}

void HighScore::OpenHighScoreWindow()
{
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    // With no progression instance the window still opens, with the same text as when no run has
    // been won.
    _links.Scores->text = progression ? ScoreText(progression->Highscores()) : std::string(NoScores);
    _links.Window->SetActive(true);
}

void HighScore::CloseHighScoreWindow()
{
    _links.Window->SetActive(false);
}

} // namespace Quorvane::Menu
