/*
 * Keeps records as strings in PrefsStore, following each change with a Save of the store.
 * LoadRecord may itself write, since it stores the default when it finds nothing usable.
 * TryLoadRecord makes the same text comparison but leaves the store as it was and reports the
 * reason instead.
 */
#include "progression/KeyValueSaveHandler.h"

#include "engine/services/PrefsStore.h"

namespace Quorvane::Progression {

void KeyValueSaveHandler::SaveRecord(const std::string& saveLoc, const std::string& text)
{
    engine::PrefsStore::SetString(saveLoc, text);
    engine::PrefsStore::Save();
}

void KeyValueSaveHandler::LoadRecord(IRecordText& record)
{
    const std::string text = engine::PrefsStore::GetString(record.SaveLoc(), "");
    // An absent key and a stored empty string both arrive here as "", and both get the default,
    // which the record still holds from entry.
    if (text.empty()) {
        SaveRecord(record.SaveLoc(), record.ToString());
        return;
    }
    std::string error;
    if (record.FromText(text, error) && record.ToString() == text) return;
    // Not the record's own text: the default takes its place, silently, as the format's rule says.
    record.ResetToDefault();
    SaveRecord(record.SaveLoc(), record.ToString());
}

bool KeyValueSaveHandler::TryLoadRecord(IRecordText& record, std::string& why)
{
    // HasKey tells an absent entry from an empty one, which GetString alone would not; an empty
    // entry goes on to FromText.
    if (!engine::PrefsStore::HasKey(record.SaveLoc())) {
        why = "nothing is stored";
        return false;
    }
    const std::string text = engine::PrefsStore::GetString(record.SaveLoc(), "");
    if (!record.FromText(text, why)) return false;
    if (record.ToString() == text) return true;
    record.ResetToDefault();
    why = "the text is not the record's own";
    return false;
}

void KeyValueSaveHandler::RemoveRecord(const std::string& saveLoc)
{
    if (!engine::PrefsStore::HasKey(saveLoc)) return;
    engine::PrefsStore::DeleteKey(saveLoc);
    engine::PrefsStore::Save();
}

} // namespace Quorvane::Progression
