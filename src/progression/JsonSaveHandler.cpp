/*
 * Turns a record's storage key into a path under DataDirectory and moves text between that file
 * and the record. Saving, loading and removing build the path the same way, so they meet at the
 * same file. LoadRecord accepts text that parses, while TryLoadRecord also demands that the record
 * write the same text back; neither writes a file.
 */
#include "progression/JsonSaveHandler.h"

#include "engine/core/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/PrefsStore.h"

namespace Quorvane::Progression {

using engine::DurableFile;

std::string JsonSaveHandler::DataDirectory() const { return DurableFile::Join(engine::PrefsStore::DataDir(), "data"); }

void JsonSaveHandler::LoadRecord(IRecordText& record)
{
    const std::string path = DurableFile::Join(DataDirectory(), record.SaveLoc());
    std::string text, error;
    switch (DurableFile::ReadAll(path, text, error)) {
    // The record already holds the default on entry, so a missing file, like an empty one below,
    // needs no reset and no log line.
    case DurableFile::ReadResult::Missing: return;
    case DurableFile::ReadResult::Failed: break;
    case DurableFile::ReadResult::Ok:
        if (text.empty() || record.FromText(text, error)) return;
        break;
    }
    record.ResetToDefault();
    engine::Log::Error("Error occured when trying to load data from " + path + " giving the exception " + error);
}

bool JsonSaveHandler::TryLoadRecord(IRecordText& record, std::string& why)
{
    const std::string path = DurableFile::Join(DataDirectory(), record.SaveLoc());
    std::string text;
    switch (DurableFile::ReadAll(path, text, why)) {
    case DurableFile::ReadResult::Missing: why = "nothing is stored"; return false;
    case DurableFile::ReadResult::Failed: return false;
    case DurableFile::ReadResult::Ok: break;
    }
    if (!record.FromText(text, why)) return false;
    // Parsing alone is not enough: a file with one extra trailing space may still parse, but it
    // differs from what ToString gives and is refused.
    if (record.ToString() == text) return true;
    record.ResetToDefault();
    why = "the text is not the record's own";
    return false;
}

void JsonSaveHandler::RemoveRecord(const std::string& saveLoc)
{
    const std::string path = DurableFile::Join(DataDirectory(), saveLoc);
    std::string error;
    // Checking Exists first keeps the removal of a record that was never stored out of the error
    // log.
    if (DurableFile::Exists(path) && !DurableFile::Remove(path, error))
        engine::Log::Error("Could not remove " + path + ": " + error);
}

void JsonSaveHandler::SaveRecord(const std::string& saveLoc, const std::string& text)
{
    const std::string dir = DataDirectory();
    const std::string path = DurableFile::Join(dir, saveLoc);
    std::string error;
    // The folder must exist before the file can be written; if MakeDirs fails, the write is not
    // tried and error tells of the folder.
    if (!DurableFile::MakeDirs(dir, error) || !DurableFile::WriteSynced(path, text, error))
        engine::Log::Error("Error occured when trying to save data from " + path + " giving the exception " + error);
}

} // namespace Quorvane::Progression
