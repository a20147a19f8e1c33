/*
 * Starts a run while the device is simulated as full and compares three things: the strip on
 * screen, the value PrefsStore answers with, and the text in its file. The store holds the new run
 * at once, so reading the file separately tells a kept value from a written one. The shortage
 * begins after the boot and ends before the last retry, when the file must catch up and the strip
 * go away.
 */
#include "../support/GameFixture.h"
#include "core/SaveNotice.h"
#include "engine/core/Log.h"
#include "engine/platform/DurableFile.h"
#include "engine/services/PrefsStore.h"
#include "engine/ui/UI.h"
#include "progression/ProgressionSystem.h"
#include "tests/engine/TempDir.h"

using engine::DurableFile;
using engine::PrefsStore;
using Quorvane::Core::SaveNotice;

namespace {
class SaveNoticeTest : public GameTest {
protected:
    void TearDown() override
    {
        // Lifted here too, because a failed assertion leaves the test before its own reset.
        DurableFile::SimulateFullDevice(false);
        GameTest::TearDown();
    }
    engine::GameObject* Strip() { return engine::FindObjectByName("Save Notice", true); }
    // Parsing without exceptions turns broken text into a discarded value, which is no object, so
    // it gives an empty string just as a missing key does.
    static std::string OnDisk(const char* key)
    {
        auto j = nlohmann::json::parse(TempDir::Read(PrefsStore::FilePath()), nullptr, false);
        return j.is_object() && j.contains(key) ? j[key].get<std::string>() : std::string();
    }
};
} // namespace

TEST_F(SaveNoticeTest, AFullDeviceIsShownWhilePlayGoesOnAndTheRunIsWrittenOnceThereIsRoom)
{
    engine::Log::SetEcho(false, false);
    Boot();
    Seconds(1.f);
    ASSERT_NE(Strip(), nullptr);
    EXPECT_FALSE(Strip()->activeSelf());

    DurableFile::SimulateFullDevice(true);
    Quorvane::Progression::ProgressionSystem::Instance->BeginNewRun();
    PrefsStore::Flush();
    Seconds(0.5f);
    ASSERT_TRUE(Strip()->activeSelf());
    auto* label = engine::FindObjectByName("Save Notice Text", true)->GetComponent<engine::Label>();
    EXPECT_EQ(label->text, SaveNotice::DeviceFullText);
    const std::string stored = PrefsStore::GetString("Progression");
    ASSERT_FALSE(stored.empty());
    EXPECT_NE(OnDisk("Progression"), stored);

    // Still full after several retries: the notice stays and nothing is reported twice.
    Seconds(3 * SaveNotice::RetrySeconds);
    EXPECT_TRUE(Strip()->activeSelf());
    EXPECT_EQ(engine::Log::ErrorCount(), 1);

    DurableFile::SimulateFullDevice(false);
    Seconds(SaveNotice::RetrySeconds + 0.5f);
    PrefsStore::Flush();
    Seconds(0.1f);
    EXPECT_FALSE(Strip()->activeSelf());
    EXPECT_EQ(OnDisk("Progression"), stored);
}
