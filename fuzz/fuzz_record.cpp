// The stored records' reader: a text the game accepts (it parses and is the record's own canonical
// text) is written back byte for byte, and whatever the reader makes of any text is written as a
// text that reads back to the same record.
#include "FuzzSupport.h"
#include "progression/Settings.h"
#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"
#include "progression/StoredFight.h"

namespace {

template <class T> void Check(const std::string& text)
{
    T record;
    std::string error;
    const bool parsed = T::TryFromJSON(text, record, error);
    const std::string written = record.ToString();
    if (parsed && written == text) {
        T again;
        if (!T::TryFromJSON(written, again, error) || !(again == record) || again.ToString() != text)
            fuzz::Broken("an accepted record is not written back as it was read");
    }
    T reread;
    if (!T::TryFromJSON(written, reread, error)) fuzz::Broken("a written record does not parse");
    if (reread.ToString() != written) fuzz::Broken("a written record is not canonical");
}

// A stored fight is checked against a run before it is resumed; the check must hold for any record
// the reader makes, here against the run the fight itself names, so every check is reached.
void CheckResumable(const std::string& text)
{
    Quorvane::Progression::StoredFight fight;
    std::string error;
    Quorvane::Progression::StoredFight::TryFromJSON(text, fight, error);
    Quorvane::Progression::StoredFight::RunNow now;
    now.Run = &fight.Run;
    now.Deck = fight.Hand;
    now.Deck.insert(now.Deck.end(), fight.DrawPile.begin(), fight.DrawPile.end());
    now.EnemyIdentity = fight.EnemyIdentity;
    now.EnemyLevel = fight.EnemyLevel;
    now.EnemyActions = 4;
    bool ofAnotherRun = false;
    Quorvane::Progression::StoredFight::WhyNotResumable(fight, now, ofAnotherRun);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz::Text(data, size);
    Check<Quorvane::Progression::Save>(text);
    Check<Quorvane::Progression::PersistentSaveInfo>(text);
    Check<Quorvane::Progression::Highscores>(text);
    Check<Quorvane::Core::Settings>(text);
    Check<Quorvane::Progression::StoredFight>(text);
    CheckResumable(text);
    return 0;
}
