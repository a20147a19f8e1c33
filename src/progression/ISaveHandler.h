// A storage backend for the records. The generic Save<T>/Load<T> are templates (a virtual function
// cannot be one); they hand the backend the record as text under its storage key, or, to load, a
// view of the record that reads and writes text, and each backend implements its rules on that.
#pragma once
#include <string>

namespace Quorvane::Progression {

// The record being loaded, as a backend sees it.
class IRecordText {
public:
    virtual ~IRecordText() = default;
    virtual std::string SaveLoc() const = 0;
    virtual std::string ToString() const = 0;
    // Replaces the record by the one read from `text` (FromJSON_QV). False, with a description,
    // when the text is not a record at all; the record is then the default.
    virtual bool FromText(const std::string& text, std::string& error) = 0;
    virtual void ResetToDefault() = 0;
};

class ISaveHandler {
public:
    virtual ~ISaveHandler() = default;

    template <class T>
    void Save(const T& save)
    {
        SaveRecord(save.SaveLoc(), save.ToString());
    }

    template <class T>
    T Load()
    {
        T record = T::Default();
        RecordText<T> view(record);
        LoadRecord(view);
        return record;
    }

    // The stored record of type T, when there is one that is exactly its own text; nothing is
    // written either way. False, with why, when there is none or it cannot be read.
    template <class T>
    bool TryLoad(T& record, std::string& why)
    {
        record = T::Default();
        RecordText<T> view(record);
        return TryLoadRecord(view, why);
    }

    // Forgets the record stored under this key.
    void Remove(const std::string& saveLoc) { RemoveRecord(saveLoc); }

protected:
    virtual bool TryLoadRecord(IRecordText& record, std::string& why) = 0;
    virtual void RemoveRecord(const std::string& saveLoc) = 0;
    virtual void SaveRecord(const std::string& saveLoc, const std::string& text) = 0;
    // `record` holds the default on entry; the backend leaves the loaded record in it.
    virtual void LoadRecord(IRecordText& record) = 0;

private:
    template <class T>
    class RecordText final : public IRecordText {
    public:
        explicit RecordText(T& record) : _record(record) {}
        std::string SaveLoc() const override { return _record.SaveLoc(); }
        std::string ToString() const override { return _record.ToString(); }
        bool FromText(const std::string& text, std::string& error) override
        {
            return T::TryFromJSON(text, _record, error);
        }
        void ResetToDefault() override { _record = T::Default(); }

    private:
        T& _record;
    };
};

} // namespace Quorvane::Progression
