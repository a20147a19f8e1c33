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
    case DurableFile::ReadResult::Missing: return;
    case DurableFile::ReadResult::Failed: break;
    case DurableFile::ReadResult::Ok:
        if (text.empty() || record.FromText(text, error)) return;
        break;
    }
    record.ResetToDefault();
    engine::Log::Error("Error occured when trying to load data from " + path + " giving the exception " + error);
}

void JsonSaveHandler::SaveRecord(const std::string& saveLoc, const std::string& text)
{
    const std::string dir = DataDirectory();
    const std::string path = DurableFile::Join(dir, saveLoc);
    std::string error;
    if (!DurableFile::MakeDirs(dir, error) || !DurableFile::WriteSynced(path, text, error))
        engine::Log::Error("Error occured when trying to save data from " + path + " giving the exception " + error);
}

} // namespace Quorvane::Progression
