// A backend that keeps each record in a file of its own, named by its storage key, in the folder
// "data" of the data directory. Implemented but not selected by SaveManager. Failures are written
// to the debug log and play goes on with the default record (load) or nothing written (save).
#pragma once
#include <string>

#include "progression/ISaveHandler.h"

namespace Quorvane::Progression {

class JsonSaveHandler : public ISaveHandler {
protected:
    void SaveRecord(const std::string& saveLoc, const std::string& text) override;
    void LoadRecord(IRecordText& record) override;
    bool TryLoadRecord(IRecordText& record, std::string& why) override;
    void RemoveRecord(const std::string& saveLoc) override;

private:
    std::string DataDirectory() const;
};

} // namespace Quorvane::Progression
